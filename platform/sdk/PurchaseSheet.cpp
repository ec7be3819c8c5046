/*
 * Builds a purchase confirmation sheet on the SDK overlay and shows it while PurchasingPlatform
 * has a purchase awaiting an answer. Install switches the platform to Confirm mode and adds the
 * component, Awake builds the elements, and Refresh brings them in line with the platform. The
 * buttons only pass the answer to PurchasingPlatform; the sheet keeps no purchase of its own.
 */
#include "platform/sdk/PurchaseSheet.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/sdk/PurchasingPlatform.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

ENGINE_REFLECT(Engine::Sdk::PurchaseSheet) { reflect.Base<Engine::Behaviour>(); }

namespace Engine::Sdk {

namespace {

// Anchors are fractions of the parent's size, and the zero offsets put the edges exactly on them,
// so the layout scales with the screen.
SceneObject* Element(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax) {
    SceneObject* object = SceneObject::CreateWithTransform<UI::RectTransform>(name, parent->transform());
    auto* rect = static_cast<UI::RectTransform*>(object->transform());
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    return object;
}

UI::Text* Label(SceneObject* parent, const std::string& text, int size, Color color) {
    auto* label = Element("Text", parent, {0.0f, 0.0f}, {1.0f, 1.0f})->AddComponent<UI::Text>();
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(UI::TextAnchor::MiddleCenter);
    // Keeps the text from taking the touch meant for the button it covers.
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

UI::Button* SheetButton(const std::string& name, SceneObject* parent, float left, Color color) {
    // Each button is 0.4 of the box wide: Cancel at 0.05 ends at 0.45 and Buy at 0.55 ends at
    // 0.95, which leaves a gap of 0.1.
    SceneObject* object = Element(name, parent, {left, 0.08f}, {left + 0.4f, 0.38f});
    auto* image = object->AddComponent<UI::Image>();
    image->SetColor(color);
    auto* button = object->AddComponent<UI::Button>();
    button->SetTargetGraphic(image);
    Label(object, name, 48, Color{1.0f, 1.0f, 1.0f, 1.0f});
    return button;
}

}  // namespace

PurchaseSheet* PurchaseSheet::Install() {
    PurchasingPlatform::SetMode(PurchasingPlatform::Mode::Confirm);
    SdkOverlay* overlay = SdkOverlay::Install();
    // A repeated call returns the sheet already there, so the overlay does not get a second one.
    if (auto* existing = overlay->sceneObject()->GetComponentInChildren<PurchaseSheet>(true)) return existing;
    SceneObject* object = Element("PurchaseSheet", overlay->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f});
    return object->AddComponent<PurchaseSheet>();
}

void PurchaseSheet::Awake() {
    SceneObject* root = sceneObject();
    auto* dim = Element("Sheet", root, {0.0f, 0.0f}, {1.0f, 1.0f})->AddComponent<UI::Image>();
    dim->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    // The part that is hidden is this child and not the component's own object, so the component
    // stays active while no sheet is shown.
    panel_ = dim->sceneObject();
    auto* box = Element("Box", dim->sceneObject(), {0.0f, 0.0f}, {1.0f, 0.3f})->AddComponent<UI::Image>();
    box->SetColor(Color{0.96f, 0.96f, 0.96f, 1.0f});
    SceneObject* line = Element("Question", box->sceneObject(), {0.05f, 0.5f}, {0.95f, 0.92f});
    question_ = Label(line, "", 52, Color{0.1f, 0.1f, 0.1f, 1.0f});
    buy_ = SheetButton("Buy", box->sceneObject(), 0.55f, Color{0.16f, 0.5f, 0.22f, 1.0f});
    cancel_ = SheetButton("Cancel", box->sceneObject(), 0.05f, Color{0.4f, 0.4f, 0.42f, 1.0f});
    buy_->onClick.AddListener(Delegate<void()>(this, "Buy", [] { PurchasingPlatform::Confirm(true); }));
    cancel_->onClick.AddListener(Delegate<void()>(this, "Cancel", [] { PurchasingPlatform::Confirm(false); }));
    // Sets the right visibility at once, also when a purchase was already waiting before the sheet
    // was built.
    Refresh();
}

void PurchaseSheet::Refresh() {
    const auto waiting = PurchasingPlatform::AwaitingConfirmation();
    if (SceneObject* sheet = panel_.Get()) sheet->SetActive(waiting.has_value());
    if (waiting) {
        // Title "Coins" and price "$0.99" give "Buy Coins for $0.99?". With nothing waiting the
        // old text stays, hidden along with the panel.
        if (UI::Text* text = question_.Get()) text->SetText("Buy " + waiting->title + " for " + waiting->priceString + "?");
    }
}

}  // namespace Engine::Sdk
