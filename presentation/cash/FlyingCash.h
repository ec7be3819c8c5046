#pragma once
// FlyingCash: one income number floating up from the room's cash anchor (pooled).
// - SetValue(v): the text setter gets the secured number's short text.
// - FloatUpward(start, isReversed, camTransform, size, properties): from its position O, with R
//   the camera's right vector at the start, f runs from `start` to totalLength over totalTime
//   (default ease); each step puts it at O + up * (size f speed verticalLength) +
//   R * (horizontalLength size sin(speed f)) (mirrored when reversed; the sine takes radians)
//   and turns it to the camera's rotation. The tween is kept in `tween`.
#include "economy/secured/SecuredDouble.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"
#include "ui/widgets/AbstractTextSetter.h"

struct CashProperties;

class FlyingCash : public Engine::Behaviour {
public:
    FlyingCash() = default;
    FlyingCash(const FlyingCash& other) : Behaviour(other), text(other.text), textSetter(other.textSetter) {}

    Engine::Ref<Engine::Render::TextMesh> text;
    Engine::Ref<AbstractTextSetter> textSetter;
    Engine::Tween::Tween tween;

    Engine::Render::TextMesh* Text() const { return text.Get(); }
    void SetValue(Vesk::SecuredDouble value);
    Engine::Tween::Tween FloatUpward(float start, bool isReversed, Engine::Transform* camTransform, float size,
                                     const CashProperties& properties);
};
