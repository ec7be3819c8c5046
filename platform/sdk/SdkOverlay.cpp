#include "platform/sdk/SdkOverlay.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/native/NativePlugin.h"
#include "platform/runtime/Reflection.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

ENGINE_REFLECT(Engine::Sdk::SdkOverlay) { reflect.Base<Engine::Behaviour>(); }

namespace Engine::Sdk {

namespace {

const Color kDark{0.05f, 0.05f, 0.08f, 0.96f};
const Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
const Color kBox{0.96f, 0.96f, 0.96f, 1.0f};
const Color kButton{0.16f, 0.4f, 0.78f, 1.0f};
const Color kLight{1.0f, 1.0f, 1.0f, 1.0f};
const Color kInk{0.1f, 0.1f, 0.1f, 1.0f};

UI::RectTransform* Rect(SceneObject* object) { return static_cast<UI::RectTransform*>(object->transform()); }

// An element under `parent`, anchored by the given fractions of the parent's rectangle.
SceneObject* Element(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax) {
    SceneObject* object = SceneObject::CreateWithTransform<UI::RectTransform>(name, parent->transform());
    UI::RectTransform* rect = Rect(object);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    return object;
}

UI::Image* Panel(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax, Color color) {
    auto* image = Element(name, parent, anchorMin, anchorMax)->AddComponent<UI::Image>();
    image->SetColor(color);
    return image;
}

UI::Text* Label(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax, int size,
                Color color, std::string text = {}) {
    auto* label = Element(name, parent, anchorMin, anchorMax)->AddComponent<UI::Text>();
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(UI::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    label->SetText(std::move(text));
    return label;
}

UI::Button* ButtonWithText(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                           const std::string& text, UI::Text** label) {
    UI::Image* image = Panel(name, parent, anchorMin, anchorMax, kButton);
    auto* button = image->sceneObject()->AddComponent<UI::Button>();
    button->SetTargetGraphic(image);
    UI::Text* t = Label("Text", image->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 44, kLight, text);
    if (label) *label = t;
    return button;
}

}  // namespace

SdkOverlay* SdkOverlay::Install() {
    AdNetwork::SetAutoClose(false);
    if (SdkOverlay* existing = instance_.Get()) return existing;
    SceneObject* object = SceneObject::CreateWithTransform<UI::RectTransform>("SdkOverlay");
    Object::DontDestroyOnLoad(object);
    return object->AddComponent<SdkOverlay>();
}

SdkOverlay* SdkOverlay::Instance() { return instance_.Get(); }

UI::Button* SdkOverlay::alertButton(int n) const {
    return n >= 0 && n < 3 ? alertButtons_[n].Get() : nullptr;
}

void SdkOverlay::Awake() {
    if (!instance_) instance_ = this;
    Build();
    Refresh();
}

void SdkOverlay::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void SdkOverlay::Build() {
    SceneObject* root = sceneObject();
    auto* canvas = root->AddComponent<UI::Canvas>();
    canvas->SetSortingOrder(SortingOrder);
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas_ = canvas;

    UI::Image* advert = Panel("Advert", root, {0.0f, 0.0f}, {1.0f, 1.0f}, kDark);
    advertPanel_ = advert->sceneObject();
    Label("Title", advert->sceneObject(), {0.1f, 0.55f}, {0.9f, 0.7f}, 96, kLight, "Advert");
    countdown_ = Label("Countdown", advert->sceneObject(), {0.3f, 0.4f}, {0.7f, 0.55f}, 120, kLight);
    closeButton_ = ButtonWithText("Close", advert->sceneObject(), {0.7f, 0.9f}, {0.95f, 0.96f}, "Close", nullptr);
    closeButton_->onClick.AddListener(Delegate<void()>(this, "CloseAd", [] { AdNetwork::CloseAd(); }));

    UI::Image* alert = Panel("Alert", root, {0.0f, 0.0f}, {1.0f, 1.0f}, kDim);
    alertPanel_ = alert->sceneObject();
    UI::Image* box = Panel("Box", alert->sceneObject(), {0.08f, 0.35f}, {0.92f, 0.65f}, kBox);
    alertTitle_ = Label("Title", box->sceneObject(), {0.05f, 0.72f}, {0.95f, 0.95f}, 56, kInk);
    alertMessage_ = Label("Message", box->sceneObject(), {0.05f, 0.32f}, {0.95f, 0.72f}, 40, kInk);
    alertMessage_->SetHorizontalOverflow(UI::HorizontalWrapMode::Wrap);
    static const char* names[3] = {"Ok", "Cancel", "More"};
    for (int n = 0; n < 3; ++n) {
        const float left = 0.05f + 0.31f * static_cast<float>(n);
        UI::Text* label = nullptr;
        alertButtons_[n] = ButtonWithText(names[n], box->sceneObject(), {left, 0.06f}, {left + 0.28f, 0.26f}, "", &label);
        alertButtonTexts_[n] = label;
        alertButtons_[n]->onClick.AddListener(
            Delegate<void()>(this, names[n], [n] { NativePlugin::AnswerAlert(n); }));
    }
}

void SdkOverlay::Update() {
    if (UI::EventSystem::BackKeyDown() && AdNetwork::CurrentAd() && !NativePlugin::OpenAlert()) AdNetwork::CloseAd();
    Refresh();
}

void SdkOverlay::Refresh() {
    const std::optional<ShownAd> ad = AdNetwork::CurrentAd();
    if (SceneObject* panel = advertPanel_.Get()) panel->SetActive(ad.has_value());
    if (ad) {
        const double left = std::max(0.0, ad->watchSeconds - ad->elapsedSeconds);
        if (UI::Text* text = countdown_.Get()) text->SetText(ad->closable() ? "" : std::to_string(static_cast<int>(std::ceil(left))));
        if (UI::Button* close = closeButton_.Get()) close->sceneObject()->SetActive(ad->closable());
    }

    const std::optional<NativeAlert> alert = NativePlugin::OpenAlert();
    if (SceneObject* panel = alertPanel_.Get()) panel->SetActive(alert.has_value());
    if (!alert) return;
    if (UI::Text* t = alertTitle_.Get()) t->SetText(alert->title.value_or(""));
    if (UI::Text* t = alertMessage_.Get()) t->SetText(alert->message.value_or(""));
    const std::optional<std::string>* texts[3] = {&alert->okButton, &alert->cancelButton, &alert->moreButton};
    for (int n = 0; n < 3; ++n) {
        UI::Button* button = alertButtons_[n].Get();
        if (!button) continue;
        button->sceneObject()->SetActive(texts[n]->has_value());
        if (UI::Text* t = alertButtonTexts_[n].Get()) t->SetText(texts[n]->value_or(""));
    }
}

}  // namespace Engine::Sdk
