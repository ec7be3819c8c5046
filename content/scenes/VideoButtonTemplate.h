#pragma once
// VideoButtonTemplate: the rewarded-video button that screens place where they offer a video.
// Build(parent, type) makes, under `parent`, a 200 x 200 element "VideoButton" with:
// - a VideoHandler of `type` whose onComplete writes the info line "Rewarded: <type>" through the
//   RewardLine on the same object (screens rebind onComplete to their own reward);
// - a VideoButton look: the "icon:play" glyph, white on green while a video is available, grey
//   on grey otherwise; a VideoListener switches the look when the availability changes.
// The element is anchored at its parent's bottom-right corner with a 40-unit margin.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "services/ads/Mediation.h"

// Writes `line` to the info log when its Write is called (a scene-wired stand-in reward).
class RewardLine : public Engine::Behaviour {
public:
    std::string line;
    void Write();
};

namespace VideoButtonTemplate {

inline constexpr const char* IconSprite = "icon:play";

Engine::SceneObject* Build(Engine::Transform* parent, Mediation::RewardType type = Mediation::RewardType::Gold);

}  // namespace VideoButtonTemplate
