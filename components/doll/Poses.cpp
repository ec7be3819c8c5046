/*
 * Builds body poses and hands them out by name. A template pose comes from a temporary copy of the
 * body: the clip is sampled onto it, its body parts are read through the mask, and the copy is
 * destroyed. PoseHolder keeps each built pose in a map, which PreSetupPoses can fill ahead of the
 * first lookup.
 */
#include "components/doll/Poses.h"

#include "foundation/scene/ObjectExtensions.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane::Doll {

Pose PoseTemplate::CreateFromAnimation(const Engine::SceneObject& go) const {
    Engine::SceneObject* instance = Engine::Object::Instantiate(go, go.transform()->parent());
    // Without a clip the copy is read as it stands, so the pose records the body's own stance.
    if (const Engine::Animation::AnimationClip* sampled = clip.Get()) {
        // A normalized time of 0.5 on a clip of length 2 samples at 1; otherwise time is passed on
        // unscaled.
        sampled->SampleAnimation(*instance, normalizedTime ? time * sampled->length : time);
    }
    Pose pose = CreateFromInstant(*instance);
    Engine::Object::DestroyImmediate(instance);
    return pose;
}

Pose PoseTemplate::CreateFromInstant(const Engine::SceneObject& go) const {
    Pose pose;
    pose.name = name;
    pose.isManual = false;
    for (DollBodyPart* bodyPart : go.GetComponentsInChildren<DollBodyPart>(true)) {
        const Engine::Transform* t = bodyPart->transform();
        if (!IsAllowed(go.transform(), t)) continue;
        pose.parts.push_back({bodyPart->part, t->localPosition(), t->localEulerAngles(), t->localRotation()});
    }
    return pose;
}

bool PoseTemplate::IsAllowed(const Engine::Transform* root, const Engine::Transform* target) const {
    const Engine::Animation::AvatarMask* m = mask.Get();
    if (!m) return true;
    const std::optional<std::string> path = ObjectExtensions::GetPathFrom(target, root, false);
    if (!path || path->find_first_not_of(" \t\r\n") == std::string::npos) return true;
    for (const auto& entry : m->transforms) {
        // The first entry whose path matches exactly decides; later duplicates are not looked at.
        if (entry.path == *path) return entry.active;
    }
    return true;
}

std::optional<Pose> PoseHolder::GetPose(const std::string& name, bool allowManual) {
    if (allowManual) {
        for (const Engine::Ref<ManualPose>& manual : manuals) {
            if (const ManualPose* m = manual.Get(); m && m->pose.name == name) return m->pose;
        }
    }
    for (const PoseTemplate& poseTemplate : templates) {
        if (poseTemplate.name == name) return GetPose(poseTemplate);
    }
    return std::nullopt;
}

std::optional<Pose> PoseHolder::GetPose(const PoseTemplate& poseTemplate) {
    if (auto cached = cachedPose.find(&poseTemplate); cached != cachedPose.end()) return cached->second;
    const Engine::SceneObject* template_ = body.Get();
    // Nothing is cached without a body, so a later call can still build the pose once one is set.
    if (!template_) return std::nullopt;
    Pose pose = poseTemplate.CreateFromAnimation(*template_);
    // The key is the template's address, so two templates sharing a name keep separate entries.
    cachedPose[&poseTemplate] = pose;
    return pose;
}

void PoseHolder::PreSetupPoses() {
    for (const PoseTemplate& poseTemplate : templates) GetPose(poseTemplate);
}

}  // namespace Tolvane::Doll

ENGINE_REFLECT(Tolvane::Doll::ManualPose) {
    reflect.Base<Engine::Asset>();
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::Doll::PoseHolder) {
    reflect.Base<Engine::Asset>();
    reflect.Factory();
}
