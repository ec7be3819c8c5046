#pragma once
// The registration of the stage scenes of both worlds: reflected types, state behaviours, converters
// and factories, and the other registries they fill (platform/runtime/Registration.h).

void RegisterStages();
