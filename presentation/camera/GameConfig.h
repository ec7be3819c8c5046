#pragma once
// GameConfig: the room camera's tuning, the data asset "GameConfig" of the resources folder,
// loaded on first use and kept (Instance()); without the asset, the values of a new asset.
// - cameraTiltSensitivity: degrees of tilt per pixel of drag;
// - cameraSizePower: exponent of the panel lift's scale;
// - cameraPerspOffsetMult, cameraPerspOffsetPowFOV, cameraPerspOffsetPowDist: the perspective
//   lift unit, factor * fov^powFOV * distance^powDist;
// - crossDisplayTime: seconds the cross-promotion banner stays (read by the interface).
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/GlobalState.h"

class GameConfig : public Engine::Asset {
public:
    static constexpr const char* PATH = "GameConfig";

    GameConfig();

    static GameConfig* Instance();

    float cameraTiltSensitivity = 0.01f;
    float cameraSizePower = 1.1f;
    float cameraPerspOffsetMult = 0.1f;
    float cameraPerspOffsetPowFOV = 0.1f;
    float cameraPerspOffsetPowDist = 0.25f;
    float crossDisplayTime = 20.0f;

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static inline Engine::Ref<GameConfig> instance;
    static inline bool missingReported = false;
};
