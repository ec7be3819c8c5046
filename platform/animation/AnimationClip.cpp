/*
 * Evaluates clip curves onto transforms, keeps a clip's events in time order, and teaches the
 * asset loader to read curves from JSON. A binding's text property is turned into a CurveProperty
 * by Kind, and the read and write functions use that value to reach one axis of a transform.
 * SampleAnimation runs this chain for a whole clip, while the animator calls the same functions
 * itself to blend several clips. The curve reader is registered during static initialisation; the
 * reflection blocks at the end name the fields that content can set.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetValues.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Reflection.h"

namespace Engine::Animation {

CurveProperty AnimationCurveBinding::Kind() const {
    static const std::pair<const char*, CurveProperty> kNames[] = {
        {"localPosition.x", CurveProperty::LocalPositionX}, {"localPosition.y", CurveProperty::LocalPositionY},
        {"localPosition.z", CurveProperty::LocalPositionZ}, {"localScale.x", CurveProperty::LocalScaleX},
        {"localScale.y", CurveProperty::LocalScaleY},       {"localScale.z", CurveProperty::LocalScaleZ},
        {"localEulerAngles.x", CurveProperty::LocalEulerX}, {"localEulerAngles.y", CurveProperty::LocalEulerY},
        {"localEulerAngles.z", CurveProperty::LocalEulerZ},
    };
    // The names are compared exactly, case included, and the table is searched on each call, so a
    // misspelt property yields None and its curve is skipped.
    for (const auto& [name, kind] : kNames) {
        if (property == name) return kind;
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (property.rfind("blendShape.", 0) == 0) return CurveProperty::BlendShape;
    return CurveProperty::None;
}

float ReadCurveProperty(const Transform& t, CurveProperty property) {
    switch (property) {
        case CurveProperty::LocalPositionX: return t.localPosition().x;
        case CurveProperty::LocalPositionY: return t.localPosition().y;
        case CurveProperty::LocalPositionZ: return t.localPosition().z;
        case CurveProperty::LocalScaleX: return t.localScale().x;
        case CurveProperty::LocalScaleY: return t.localScale().y;
        case CurveProperty::LocalScaleZ: return t.localScale().z;
        case CurveProperty::LocalEulerX: return t.localEulerAngles().x;
        case CurveProperty::LocalEulerY: return t.localEulerAngles().y;
        case CurveProperty::LocalEulerZ: return t.localEulerAngles().z;
        case CurveProperty::BlendShape:
        case CurveProperty::None: break;
    }
    // Blend shapes are not stored on the transform, so they read as zero like an unknown property.
    return 0.0f;
}

void WriteCurveProperty(Transform& t, CurveProperty property, float value) {
    // Transforms are read and written as whole vectors, so one axis is changed by reading the
    // vector, replacing the component and setting it again. The other two axes keep the values
    // they had.
    Vector3 v;
    switch (property) {
        case CurveProperty::LocalPositionX: v = t.localPosition(); v.x = value; t.SetLocalPosition(v); return;
        case CurveProperty::LocalPositionY: v = t.localPosition(); v.y = value; t.SetLocalPosition(v); return;
        case CurveProperty::LocalPositionZ: v = t.localPosition(); v.z = value; t.SetLocalPosition(v); return;
        case CurveProperty::LocalScaleX: v = t.localScale(); v.x = value; t.SetLocalScale(v); return;
        case CurveProperty::LocalScaleY: v = t.localScale(); v.y = value; t.SetLocalScale(v); return;
        case CurveProperty::LocalScaleZ: v = t.localScale(); v.z = value; t.SetLocalScale(v); return;
        case CurveProperty::LocalEulerX: v = t.localEulerAngles(); v.x = value; t.SetLocalEulerAngles(v); return;
        case CurveProperty::LocalEulerY: v = t.localEulerAngles(); v.y = value; t.SetLocalEulerAngles(v); return;
        case CurveProperty::LocalEulerZ: v = t.localEulerAngles(); v.z = value; t.SetLocalEulerAngles(v); return;
        case CurveProperty::BlendShape:
        case CurveProperty::None: return;
    }
}

AnimationClip::AnimationClip() = default;
// A copy takes the sorted list and its ready flag along with the events.
AnimationClip::AnimationClip(const AnimationClip& other) = default;
AnimationClip::~AnimationClip() = default;

const std::vector<AnimationEvent>& AnimationClip::SortedEvents() const {
    // The list is built at the first call and then kept, so events must be final by that time.
    // Because it is not rebuilt, callers can hold the reference while event receivers run. The
    // stable sort leaves events of equal time in the order the content lists them.
    if (!sortedReady_) {
        sorted_ = events;
        std::stable_sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        sortedReady_ = true;
    }
    return sorted_;
}

void AnimationClip::SampleAnimation(SceneObject& root, float time) const {
    // The time is clamped and not wrapped, even for a looping clip: 1.3 on a clip of length 1.0
    // samples the end, not 0.3.
    const float t = Mathf::Clamp(time, 0.0f, length);
    for (const AnimationCurveBinding& binding : curves) {
        const CurveProperty kind = binding.Kind();
        if (kind == CurveProperty::None || kind == CurveProperty::BlendShape) continue;
        Transform* target = binding.path.empty() ? root.transform() : root.transform()->Find(binding.path);
        if (!target) continue;
        WriteCurveProperty(*target, kind, binding.curve.Evaluate(t));
    }
}

}  // namespace Engine::Animation

namespace {

bool ReadNumber(const nlohmann::json& json, float& out) {
    // Whole numbers are accepted as well as fractions. On a wrong kind the output keeps its old
    // value.
    if (!json.is_number()) return false;
    out = json.get<float>();
    return true;
}

// Curves in content: a list of keys, as arrays or objects.
const bool curveReader = [] {
    // The constant around this call exists for its side effect: its initialiser registers the
    // reader before content is loaded.
    Engine::AssetValues::RegisterReader<Engine::AnimationCurve>(
        [](const nlohmann::json& json, Engine::AnimationCurve& curve, Engine::AssetReadContext& context) {
            if (!json.is_array()) {
                context.Error("expected a list of keys");
                return false;
            }
            std::vector<Engine::Keyframe> keys;
            for (const auto& k : json) {
                Engine::Keyframe key;
                bool ok = true;
                // Array keys have two or four numbers; three are refused, since tangents come as a
                // pair there. The object form below lets either tangent stand alone.
                if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
                    ok = ReadNumber(k[0], key.time) && ReadNumber(k[1], key.value);
                    if (ok && k.size() == 4) ok = ReadNumber(k[2], key.inTangent) && ReadNumber(k[3], key.outTangent);
                } else if (k.is_object() && k.contains("time") && k.contains("value")) {
                    ok = ReadNumber(k["time"], key.time) && ReadNumber(k["value"], key.value);
                    if (ok && k.contains("inTangent")) ok = ReadNumber(k["inTangent"], key.inTangent);
                    if (ok && k.contains("outTangent")) ok = ReadNumber(k["outTangent"], key.outTangent);
                } else {
                    ok = false;
                }
                // One bad key rejects the whole list. The curve is assigned only after the loop,
                // so a failed read leaves it as it was.
                if (!ok) {
                    context.Error("a key must be [time, value], [time, value, inTangent, outTangent] or {\"time\", \"value\", ...}");
                    return false;
                }
                keys.push_back(key);
            }
            curve = Engine::AnimationCurve(std::move(keys));
            return true;
        });
    return true;
}();

}  // namespace

// These are the names content files use for an event, so renaming a member here also means
// changing the clips that set it.
ENGINE_REFLECT(Engine::Animation::AnimationEvent) {
    ENGINE_SERIALIZE_FIELD(time);
    ENGINE_SERIALIZE_FIELD(functionName);
    ENGINE_SERIALIZE_FIELD(floatParameter);
    ENGINE_SERIALIZE_FIELD(intParameter);
    ENGINE_SERIALIZE_FIELD(stringParameter);
    ENGINE_SERIALIZE_FIELD(objectReferenceParameter);
}

ENGINE_REFLECT(Engine::Animation::AnimationCurveBinding) {
    ENGINE_SERIALIZE_FIELD(path);
    ENGINE_SERIALIZE_FIELD(property);
    ENGINE_SERIALIZE_FIELD(curve);
}

// The sorted list and its flag are left out on purpose, since they are derived from events and
// would be redundant as stored data.
ENGINE_REFLECT(Engine::Animation::AnimationClip) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(length);
    ENGINE_SERIALIZE_FIELD(loop);
    ENGINE_SERIALIZE_FIELD(events);
    ENGINE_SERIALIZE_FIELD(curves);
    reflect.Factory();
}
