#pragma once
// UiKit: the calls every screen builder of content/scenes makes, one definition each.
//
// - RectOf(object): the object's rect transform (screen objects are made with one).
// - Element(name, parent, anchorMin, anchorMax): a screen object stretched over those fractions
//   of its parent's rectangle, no offsets; a null parent makes a root.
// - Panel(name, parent, anchorMin, anchorMax, colour, sprite): an Element with an Image of that
//   colour; with a sprite name the sprite is drawn sliced (the rounded sprites are made first).
// - Label(name, parent, anchorMin, anchorMax, size, colour, text): an Element with a centred Text
//   that is no ray-cast target, never under Palette::MinTextSize; a white label on a light fill
//   takes ink.
// - Localise(label, key): the label's text follows the language (written when the object is
//   enabled and on every change of language).
// - EnsureSprites(): the rounded sprites PanelSprite, ButtonSprite and CircleSprite, made once.
// A parent is a scene object or its transform: the builders hold either.
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace UiKit {

inline constexpr const char* PanelSprite = "ui:rounded-panel";
inline constexpr const char* ButtonSprite = "ui:rounded-button";
inline constexpr const char* CircleSprite = "ui:circle";

void EnsureSprites();

Engine::UI::RectTransform* RectOf(Engine::SceneObject* object);

Engine::SceneObject* Element(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                             Engine::Vector2 anchorMax);
Engine::SceneObject* Element(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                             Engine::Vector2 anchorMax);

Engine::UI::Image* Panel(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                         Engine::Vector2 anchorMax, Engine::Color color, const std::string& sprite = "");
Engine::UI::Image* Panel(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                         Engine::Vector2 anchorMax, Engine::Color color, const std::string& sprite = "");

Engine::UI::Text* Label(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                        Engine::Vector2 anchorMax, int size, Engine::Color color, const std::string& text = {});
Engine::UI::Text* Label(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                        Engine::Vector2 anchorMax, int size, Engine::Color color, const std::string& text = {});

void Localise(Engine::UI::Text* label, const std::string& key);

}  // namespace UiKit
