/*
 * Lists the types that make up the "engine.ui" module, passing each to one shared registration
 * object. The widgets' own reflection descriptions live elsewhere, such as those of Toggle and
 * ToggleGroup in Toggle.cpp; this function only names the types, so it needs the header that
 * declares each of them.
 */
#include "platform/ui/UiRegistration.h"

// reflected headers: begin
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
// reflected headers: end
#include "platform/runtime/Registration.h"

namespace Engine::UI {

void RegisterUiModule() {
    // One local object collects the entries below and is destroyed when the function returns, so
    // every ENGINE_REGISTER has to stay within this scope.
    Engine::Registration registration("engine.ui");
    // reflected types: begin
    ENGINE_REGISTER(registration, Engine::UI::Button);
    ENGINE_REGISTER(registration, Engine::UI::Canvas);
    ENGINE_REGISTER(registration, Engine::UI::CanvasGroup);
    ENGINE_REGISTER(registration, Engine::UI::ContentSizeFitter);
    ENGINE_REGISTER(registration, Engine::UI::Dropdown);
    // Behaviour, SceneObject and Transform come from the engine's core, not from the toolkit, and
    // are registered along with the widgets under the same module name.
    ENGINE_REGISTER(registration, Engine::Behaviour);
    ENGINE_REGISTER(registration, Engine::SceneObject);
    ENGINE_REGISTER(registration, Engine::Transform);
    ENGINE_REGISTER(registration, Engine::UI::EventSystem);
    ENGINE_REGISTER(registration, Engine::UI::Graphic);
    // MaskableGraphic gets an entry of its own although it serves as a base, for example of Text.
    ENGINE_REGISTER(registration, Engine::UI::MaskableGraphic);
    ENGINE_REGISTER(registration, Engine::UI::GridLayoutGroup);
    ENGINE_REGISTER(registration, Engine::UI::Image);
    ENGINE_REGISTER(registration, Engine::UI::InputField);
    ENGINE_REGISTER(registration, Engine::UI::LayoutElement);
    ENGINE_REGISTER(registration, Engine::UI::LayoutGroup);
    ENGINE_REGISTER(registration, Engine::UI::HorizontalLayoutGroup);
    ENGINE_REGISTER(registration, Engine::UI::VerticalLayoutGroup);
    ENGINE_REGISTER(registration, Engine::UI::Mask);
    ENGINE_REGISTER(registration, Engine::UI::RectMask2D);
    ENGINE_REGISTER(registration, Engine::UI::RawImage);
    ENGINE_REGISTER(registration, Engine::UI::RectTransform);
    ENGINE_REGISTER(registration, Engine::UI::ScrollRect);
    ENGINE_REGISTER(registration, Engine::UI::ScrollSnap);
    ENGINE_REGISTER(registration, Engine::UI::Selectable);
    ENGINE_REGISTER(registration, Engine::UI::Slider);
    ENGINE_REGISTER(registration, Engine::UI::Text);
    // Declared in Text.h beside Text, so it needs no include of its own. Deriving from Text does
    // not replace its entry: both classes are listed.
    ENGINE_REGISTER(registration, Engine::UI::AdvancedText);
    ENGINE_REGISTER(registration, Engine::UI::Toggle);
    // Also a second type from one header: Toggle.h declares both the toggle and its group.
    ENGINE_REGISTER(registration, Engine::UI::ToggleGroup);
    // reflected types: end
}

}  // namespace Engine::UI
