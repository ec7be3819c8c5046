#pragma once
// Tolvane::Doll: named body poses for a ragdoll, sampled from animation clips or authored by hand.
//
// - DollBodyPart: the component that names a body part on a bone of the body.
// - PoseTemplate::CreateFromAnimation(go): copies the body template (under the template object's
//   parent, at the root when it has none), samples `clip` at `time` (times the clip's length when
//   `normalizedTime`), reads the pose from the copy and destroys it at once.
// - CreateFromInstant(go): one PosePart per body part below go that the mask allows (local
//   position, Euler angles and rotation); named like the template, not manual.
// - IsAllowed(root, target): allowed without a mask, for a blank path, or for a path the mask does
//   not list; otherwise the listed entry's active flag decides.
// - PoseHolder::GetPose(name, allowManual): with allowManual a manual pose of that name first (exact
//   match), else the first template of that name, built once and cached.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AvatarMask.h"
#include "platform/assets/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Tolvane::Doll {

enum class PartName {
    None = 0, Hip = 1, Spine = 2, Spine1 = 3, Spine2 = 4, Neck = 5, Head = 6,
    LeftUpLeg = 7, LeftLeg = 8, LeftFoot = 9, RightUpLeg = 10, RightLeg = 11, RightFoot = 12,
    LeftShoulder = 13, LeftArm = 14, LeftForeArm = 15, LeftHand = 16,
    RightShoulder = 17, RightArm = 18, RightForeArm = 19, RightHand = 20,
};

class DollBodyPart : public Engine::Behaviour {
public:
    PartName part = PartName::None;
};

struct PosePart {
    PartName part = PartName::None;
    Engine::Vector3 localPos;
    Engine::Vector3 localEul;
    Engine::Quaternion localRot = Engine::Quaternion::identity();
};

struct Pose {
    std::string name;
    bool isManual = false;
    std::vector<PosePart> parts;
};

class ManualPose : public Engine::Asset {
public:
    Pose pose;
};

struct PoseTemplate {
    std::string name;
    Engine::Ref<Engine::Animation::AnimationClip> clip;
    Engine::Ref<Engine::Animation::AvatarMask> mask;
    float time = 0.0f;
    bool normalizedTime = false;

    Pose CreateFromAnimation(const Engine::SceneObject& go) const;
    Pose CreateFromInstant(const Engine::SceneObject& go) const;
    bool IsAllowed(const Engine::Transform* root, const Engine::Transform* target) const;
};

class PoseHolder : public Engine::Asset {
public:
    Engine::Ref<Engine::SceneObject> body;
    std::vector<PoseTemplate> templates;
    std::vector<Engine::Ref<ManualPose>> manuals;

    std::optional<Pose> GetPose(const std::string& name, bool allowManual);
    void PreSetupPoses();

private:
    std::optional<Pose> GetPose(const PoseTemplate& poseTemplate);
    std::map<const PoseTemplate*, Pose> cachedPose;
};

}  // namespace Tolvane::Doll
