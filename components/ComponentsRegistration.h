#pragma once
// The registration of the utility library: reflected types, state behaviours, converters
// and factories, and the other registries they fill (platform/runtime/Registration.h).

void RegisterComponents();
