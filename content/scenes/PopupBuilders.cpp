/*
 * Builds the popup layers of the game scene from code, together with the frame and buttons that
 * popups share. MakeLayerObject creates a switched-off canvas, to which the header's BuildLayer
 * adds the controller. Popups are then made under that layer, framed by BuildFrame and listed in
 * the controller's popups, and Finish switches the layer on last. BuildCameraBlurs stands apart
 * from this path and ties the layers' show and dismiss events to the cameras. The functions keep
 * no state of their own, but they share the sprite and shader registries, where an entry is looked
 * up by name before it is registered.
 */
#include "content/scenes/PopupBuilders.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/scenes/Palette.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/localization/Localizable.h"
#include "platform/core/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Sprite.h"
#include "platform/core/Camera.h"
#include "platform/render/Material.h"
#include "ui/main/DeviceLayout.h"
#include "ui/popups/CameraBlur.h"
#include "ui/popups/PopupCloseButton.h"
#include "ui/popups/PopupContainer.h"
#include "ui/popups/SuperImage.h"

namespace PopupBuilders {
namespace {

const Engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Engine::Color kPanel{0.97f, 0.96f, 0.94f, 1.0f};
const Engine::Color kTitleBand{0.22f, 0.26f, 0.38f, 1.0f};
const Engine::Color kClose{0.86f, 0.27f, 0.24f, 1.0f};
constexpr float kDimAlpha = 160.0f / 255.0f;

}  // namespace

// The button sits on the panel's own object and tints that panel. No click handler is set here:
// the caller binds onClick on the returned button, as BuildQuitPopup does.
Engine::UI::Button* TextButton(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                               Engine::Vector2 anchorMax, Engine::Color color, const std::string& key) {
    // Plain: the desktop painter leaves a hairline seam inside small sliced sprites.
    Engine::UI::Image* background = Panel(name, parent, anchorMin, anchorMax, color);
    auto* button = background->sceneObject()->AddComponent<Engine::UI::Button>();
    button->SetTargetGraphic(background);
    Engine::UI::Text* label = Label("Text", background->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 56, kWhite, key);
    // Without a key the label is filled by a binder (a price, a count).
    if (!key.empty()) Localise(label, key);
    return button;
}

// The object is switched off before any component is added, so nothing on it wakes half built. It
// stays off on return, which leaves the caller time to add the controller and the popups before
// Finish.
Engine::SceneObject* MakeLayerObject(const std::string& name, Engine::Transform* parent, int sortingOrder) {
    Engine::SceneObject* layer = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name, parent);
    layer->SetActive(false);
    auto* canvas = layer->AddComponent<Engine::UI::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetSortingOrder(sortingOrder);
    // With anchors at opposite corners of the parent, zero offsets make the layer fill it exactly,
    // whatever its size.
    Engine::UI::RectTransform* rect = RectOf(layer);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    auto* dim = layer->AddComponent<SuperImage>();
    dim->SetColor({0.0f, 0.0f, 0.0f, kDimAlpha});
    dim->SetEnabled(false);
    layer->AddComponent<Engine::UI::CanvasGroup>();
    layer->AddComponent<PopupContainer>();
    return layer;
}

// Call it after the last popup has been added. Only the layer's own switch changes: popups made by
// PopupObject were switched off individually and stay hidden.
void Finish(AbstractPopupController& controller) { controller.sceneObject()->SetActive(true); }

Engine::SceneObject* PopupObject(Engine::SceneObject* layer, const std::string& name) {
    Engine::SceneObject* object = Element(name, layer, {0.0f, 0.0f}, {1.0f, 1.0f});
    object->SetActive(false);
    return object;
}

// The popup must already be on its object, since its sceneObject becomes the root. The returned
// Frame only points at objects in the scene, so it can be dropped once the body is filled.
Frame BuildFrame(Popup& popup, const std::string& titleKey, Engine::Vector2 size) {
    Frame frame;
    frame.root = popup.sceneObject();
    frame.panel = Panel("Panel", frame.root, {0.5f, 0.5f}, {0.5f, 0.5f}, kPanel, PanelSprite);
    Engine::UI::RectTransform* panelRect = RectOf(frame.panel->sceneObject());
    panelRect->SetSizeDelta(size);
    panelRect->SetAnchoredPosition({0.0f, 0.0f});
    // The title band: a fixed height at the top of the panel.
    constexpr float kBand = 150.0f;
    // Both anchors lie on the panel's top edge, so the band has no height until its lower offset
    // drops by kBand.
    Engine::UI::Image* band = Panel("TitleBand", frame.panel->sceneObject(), {0.0f, 1.0f}, {1.0f, 1.0f}, kTitleBand, PanelSprite);
    RectOf(band->sceneObject())->SetOffsetMin({0.0f, -kBand});
    band->SetRaycastTarget(false);
    frame.title = Label("Title", band->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 64, kWhite, titleKey);
    // Equal insets on both sides keep the title's box centred on the panel, although the close
    // button is only on the right.
    RectOf(frame.title->sceneObject())->SetOffsetMin({110.0f, 0.0f});
    RectOf(frame.title->sceneObject())->SetOffsetMax({-110.0f, 0.0f});
    Localise(frame.title, titleKey);

    Engine::UI::Image* close = Panel("Close", frame.panel->sceneObject(), {1.0f, 1.0f}, {1.0f, 1.0f}, kClose, CircleSprite);
    close->SetType(Engine::UI::Image::Type::Simple);
    Engine::UI::RectTransform* closeRect = RectOf(close->sceneObject());
    closeRect->SetSizeDelta({110.0f, 110.0f});
    // Half of kBand below the top edge is the band's middle line. With a centred pivot the 110
    // unit circle reaches 55 units each way from its centre, leaving 20 units to the panel's top
    // and right edges.
    closeRect->SetAnchoredPosition({-75.0f, -kBand / 2.0f});
    frame.close = close->sceneObject()->AddComponent<Engine::UI::Button>();
    frame.close->SetTargetGraphic(close);
    // The handler is found by its name as text, so renaming PopupCloseButton's Close means
    // changing the string here too.
    frame.close->onClick.Bind(close->sceneObject()->AddComponent<PopupCloseButton>(), "Close");
    const std::string glyph = "icon:times";
    // The glyph is registered by the first frame built and reused by later ones.
    if (!Engine::UI::Sprite::Find(glyph)) Engine::UI::Sprite::Register(glyph, Engine::UI::Sprite::Glyph("times"));
    Engine::UI::Image* cross = Panel("Icon", close->sceneObject(), {0.22f, 0.22f}, {0.78f, 0.78f}, kWhite);
    cross->SetSprite(glyph);
    // The cross lies over the circle, which is the button's graphic, so it lets raycasts through
    // to it.
    cross->SetRaycastTarget(false);

    frame.body = Element("Body", frame.panel->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f});
    RectOf(frame.body)->SetOffsetMin({40.0f, 40.0f});
    // The top inset is the band plus a 20 unit gap, 170 in all. A panel of 860 x 620 therefore
    // leaves a body of 780 x 410.
    RectOf(frame.body)->SetOffsetMax({-40.0f, -kBand - 20.0f});
    return frame;
}

// Call it before Finish, so that the popup is in the controller's list when the controller wakes.
QuitGamePopup* BuildQuitPopup(AbstractPopupController& controller) {
    Engine::SceneObject* object = PopupObject(controller.sceneObject(), "Quit Game Popup");
    auto* popup = object->AddComponent<QuitGamePopup>();
    popup->dismissByBackey = true;
    const Frame frame = BuildFrame(*popup, "Main/Quit", {860.0f, 620.0f});
    const std::string question = "Main/Do you want to quit the game?";
    Engine::UI::Text* text = Label("Question", frame.body, {0.0f, 0.42f}, {1.0f, 1.0f}, 52, {0.15f, 0.15f, 0.18f, 1.0f}, question);
    Localise(text, question);
    // The two buttons mirror each other about the middle: 4% to 47% and 53% to 96% of the body's
    // width. Their tops at 32% stay below the question, which starts at 42%.
    TextButton("No", frame.body, {0.04f, 0.0f}, {0.47f, 0.32f}, Palette::Locked, "Common/No")->onClick.Bind(popup, "No");
    TextButton("Yes", frame.body, {0.53f, 0.0f}, {0.96f, 0.32f}, Palette::Health, "Common/Yes")->onClick.Bind(popup, "Quit");
    controller.popups.emplace_back(popup);
    return popup;
}

// Every blur listens to every layer: two cameras and three layers give two blurs with three
// bindings for each event. Each call adds new blurs, so call it once per root, after its cameras
// and the layers exist.
void BuildCameraBlurs(Engine::SceneObject* root, std::initializer_list<AbstractPopupController*> layers) {
    std::shared_ptr<Engine::Render::Shader> shader = Engine::Render::Shader::Find("Hidden/Blur");
    if (!shader) {
        // When no shader has this name yet, one is registered with a zero _Width as its default;
        // the width used for blurring is set on each CameraBlur below.
        Engine::Render::ShaderValues defaults;
        defaults.floats["_Width"] = 0.0f;
        shader = Engine::Render::Shader::Register("Hidden/Blur", defaults);
    }
    for (Engine::Camera* camera : root->GetComponentsInChildren<Engine::Camera>(true)) {
        auto* blur = camera->sceneObject()->AddComponent<CameraBlur>();
        blur->blurShader = shader;
        blur->blurWidth = 8.0f;
        for (AbstractPopupController* layer : layers) {
            layer->events.onBeginShow.Bind(blur, "OnPopupBeginShow");
            layer->events.onBeginDismiss.Bind(blur, "OnPopupBeginDismiss");
        }
    }
}

// The rows under the header sit at a share of the screen's height while the header has a fixed
// height: on a squat (tablet-shaped) screen they would climb over its income, XP and level line,
// so there they move down by the amount they would overlap.
void PadTopWhere(Engine::SceneObject* element, float top, const std::string& condition) {
    auto* padinator = element->AddComponent<Padinator>();
    Padinator::Pad pad;
    pad.top = top;
    pad.conditions = {Padinator::ConditionInfo{false, condition}};
    // The assignment replaces the whole list, so the element has exactly one pad, and it must be
    // in place before Apply runs.
    padinator->pads = {pad};
    padinator->Apply();
}

void BelowTheHeaderOnSquatScreens(Engine::SceneObject* element) { PadTopWhere(element, 110.0f, "AspectBasedTablet"); }

}  // namespace PopupBuilders
