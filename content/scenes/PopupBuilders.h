#pragma once
// PopupBuilders: the popup layers of the game scene and the frame every popup is drawn in.
//
// - BuildLayer<Controller>(name, parent, sortingOrder): a screen-space canvas (1080 x 1920
//   reference) with the black dim (SuperImage at 160/255, off until a popup shows), a canvas
//   group, the PopupContainer and the controller, built switched off so that the controller
//   wakes with its popups registered: call Finish() once the popups are added.
// - PopupObject(layer, name): a popup's full-screen root under the layer, switched off.
// - BuildFrame(popup, titleKey, size): the rounded panel of `size` reference units centred on the
//   screen, its localised title at the top and the round close button at its top-right corner
//   (bound to the popup's OnCloseButtonClicked); Body is the panel's area below the title.
// - TextButton(parent, name, anchorMin, anchorMax, colour, key): a plain coloured button with a
//   localised label (none for an empty key: a binder fills it). Element, Panel, Label, Localise,
//   RectOf and the sprite names are the builder kit's (content/scenes/UiBuilderKit.h).
// - BuildQuitPopup(layer): the quit question ("Main/Quit", "Main/Do you want to quit the game?",
//   Yes and No buttons bound to Quit and No).
// - BuildCameraBlurs(root, layers): a CameraBlur (shader "Hidden/Blur", width 8 pixels) on every camera
//   under root, bound to each layer's onBeginShow and onBeginDismiss.
#include <initializer_list>
#include <string>

#include "content/scenes/UiBuilderKit.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/popups/AbstractPopupController.h"
#include "ui/popups/Popup.h"
#include "ui/popups/QuitGamePopup.h"

namespace PopupBuilders {

// The screen builders' kit, as the popups and screens have always named it.
using UiKit::ButtonSprite;
using UiKit::CircleSprite;
using UiKit::Element;
using UiKit::EnsureSprites;
using UiKit::Label;
using UiKit::Localise;
using UiKit::Panel;
using UiKit::PanelSprite;
using UiKit::RectOf;

struct Frame {
    Engine::SceneObject* root = nullptr;
    Engine::UI::Image* panel = nullptr;
    Engine::UI::Text* title = nullptr;
    Engine::UI::Button* close = nullptr;
    Engine::SceneObject* body = nullptr;
};

Engine::UI::Button* TextButton(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                               Engine::Vector2 anchorMax, Engine::Color color, const std::string& key);

Engine::SceneObject* MakeLayerObject(const std::string& name, Engine::Transform* parent, int sortingOrder);

template <class Controller>
Controller* BuildLayer(const std::string& name, Engine::Transform* parent, int sortingOrder) {
    Engine::SceneObject* layer = MakeLayerObject(name, parent, sortingOrder);
    return layer->AddComponent<Controller>();
}

// Switches the layer on: the controller wakes and registers its popups.
void Finish(AbstractPopupController& controller);

Engine::SceneObject* PopupObject(Engine::SceneObject* layer, const std::string& name);
// A padinator that moves `element` down by `top` where the device has `condition` (a device
// handler's name: "iPhoneX", "AspectBasedTablet").
void PadTopWhere(Engine::SceneObject* element, float top, const std::string& condition);
// A padinator that moves a row placed under the header down on squat (tablet-shaped) screens.
void BelowTheHeaderOnSquatScreens(Engine::SceneObject* element);
Frame BuildFrame(Popup& popup, const std::string& titleKey, Engine::Vector2 size);

QuitGamePopup* BuildQuitPopup(AbstractPopupController& controller);

// A blur on every camera under `root`, bound to the show and dismiss events of the layers.
void BuildCameraBlurs(Engine::SceneObject* root, std::initializer_list<AbstractPopupController*> layers);

}  // namespace PopupBuilders
