#pragma once
// The registration of the scene builders' own components: reflected types, state behaviours, converters
// and factories, and the other registries they fill (platform/runtime/Registration.h).

void RegisterScenes();
