#pragma once
// Small components the scenes place:
// - ToggleSprite: UpdateSprite(on) shows spriteOn or spriteOff on `image` (nothing without one).
// - Rotator: turns its object each frame by rotary x speed x frame time x 100 degrees, in its own
//   space.
// - DelayActivator: Do() switches `switcher` off at once and on after `delay` seconds through the
//   executor's delayed call; with activateOnEnable it does so when enabled. A delay whose
//   activator or switcher is gone does nothing.
// - LayoutForceRebuild: Rebuild() rebuilds `target`'s layout at once.
// - FontReplace: Replace() gives every UI text under the object (inactive ones too) `font` and
//   `style`.
// - UrlRunner: RunUrl() opens `url` with the platform's URL opener (web addresses only).
// - Blur: Apply() (also when enabled) sets "_Color", "_Width" and "_Strength" on the sprite
//   renderer of the object through a property block.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/widgets/Switcher.h"

class ToggleSprite : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Image> image;
    std::string spriteOn;
    std::string spriteOff;

    void UpdateSprite(bool on);
};

class Rotator : public Engine::Behaviour {
public:
    float speed = 0.0f;
    Engine::Vector3 rotary = Engine::Vector3::zero();

protected:
    void Update() override;
};

class DelayActivator : public Engine::Behaviour {
public:
    Engine::Ref<Switcher> switcher;
    float delay = 2.0f;
    bool activateOnEnable = false;

    void Do();

protected:
    void OnEnable() override;
};

class LayoutForceRebuild : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::RectTransform> target;

    void Rebuild();
};

class FontReplace : public Engine::Behaviour {
public:
    std::string font;
    Engine::UI::FontStyle style = Engine::UI::FontStyle::Normal;

    void Replace();
};

class UrlRunner : public Engine::Behaviour {
public:
    std::string url;

    void RunUrl();
};

class Blur : public Engine::Behaviour {
public:
    Engine::Color color = Engine::Color::white();
    float width = 0.0f;
    float strength = 0.0f;

    void Apply();

protected:
    void OnEnable() override { Apply(); }
};
