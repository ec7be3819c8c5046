#pragma once
// AnimationClip: a data asset with a length, a loop flag, events at times and value curves.
//
// Content ("Animation/Walk.json"):
//     {"type": "Engine.Animation.AnimationClip", "fields": {
//         "length": 1.0, "loop": true,
//         "events": [{"time": 0.5, "functionName": "OnStep", "intParameter": 1}],
//         "curves": [{"path": "Body/Arm", "property": "localEulerAngles.z",
//                     "curve": [[0, 0], [0.5, 30], [1, 0]]}]}}
//
// - Events call a method by name on the components of the animated object (ClipEvents.h); the
//   receiver's signature picks which parameter it gets (none, float, int, text or object).
// - Curves: `path` names a transform below the animated object ("" is the object itself, "a/b" a
//   path of child names); `property` is one of localPosition.x|y|z, localScale.x|y|z,
//   localEulerAngles.x|y|z, or blendShape.<name> (a skinned renderer's weight: kept as data for
//   the presentation model, not applied by this module). A curve is a list of keys, each
//   [time, value] (flat tangents), [time, value, inTangent, outTangent] or an object with those
//   names.
// - SampleAnimation(root, time) writes the transform curves at that clip time onto the object
//   (time clamped to the clip's length); bindings whose path finds nothing are skipped.
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Engine::Animation {

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
    Ref<Asset> objectReferenceParameter;
};

enum class CurveProperty {
    None,
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    BlendShape,
};

struct AnimationCurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;

    CurveProperty Kind() const;
};

// Reads the property of a transform, or writes it; BlendShape and None do nothing.
float ReadCurveProperty(const Transform& transform, CurveProperty property);
void WriteCurveProperty(Transform& transform, CurveProperty property, float value);

class AnimationClip : public Asset {
public:
    AnimationClip();
    AnimationClip(const AnimationClip& other);
    ~AnimationClip() override;

    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<AnimationCurveBinding> curves;

    // Events sorted by time (stable), as the animator delivers them.
    const std::vector<AnimationEvent>& SortedEvents() const;
    void SampleAnimation(SceneObject& root, float time) const;

private:
    mutable std::vector<AnimationEvent> sorted_;
    mutable bool sortedReady_ = false;
};

}  // namespace Engine::Animation
