#pragma once
// The registration of the interface: reflected types, state behaviours, converters
// and factories, and the other registries they fill (platform/runtime/Registration.h).

void RegisterUi();
