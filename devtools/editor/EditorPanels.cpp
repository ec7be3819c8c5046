/*
 * Shows in the editor what the device's native panels would show, by switching scene objects on
 * and off and moving or fading them. The sheets and the share panel are also data providers: they
 * store their new state first and then raise data-changed, so that bound views read current
 * values. Slides and fades run as routines over several frames, and a new one stops its
 * predecessor before starting. References to scene parts are resolved at the point of use, and a
 * part that is not set is skipped.
 */
#include "devtools/editor/EditorPanels.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "devtools/editor/EditorAd.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Texture.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "services/startup/Bootstrap.h"

ENGINE_REFLECT(EditorBannerAd) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(alwaysShow);
}
ENGINE_REFLECT(EditorDialog) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnClicked);
}
ENGINE_REFLECT(EditorSheet) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
}
ENGINE_REFLECT(EditorPurchaseSheet) {
    reflect.Base<EditorSheet>();
    ENGINE_PROPERTY(Pid);
    ENGINE_METHOD(Purchase);
    ENGINE_METHOD(Cancel);
}
ENGINE_REFLECT(EditorRestoreSheet) {
    reflect.Base<EditorSheet>();
    ENGINE_METHOD(Restore);
    ENGINE_METHOD(Cancel);
}
ENGINE_REFLECT(EditorStore) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Restore);
    ENGINE_METHOD(OnFinish);
}
ENGINE_REFLECT(EditorShare) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(Message);
    ENGINE_METHOD(Close);
}

// --- banner -------------------------------------------------------------------------------------

std::string EditorBannerAd::BannerSize::ToString() const { return Engine::Format("{0}x{1}", width, height); }

EditorBannerAd* EditorBannerAd::Banner() { return FindObjectOfType<EditorBannerAd>(true); }

// Prefers the root canvas over a nested one, because a nested canvas may cover just part of the
// screen. Without a canvas or its rectangle the size is zero, which ActualBannerSize turns into a
// 0 by 0 banner.
Engine::Vector2 EditorBannerAd::CanvasSize() const {
    Engine::UI::Canvas* canvas = GetComponentInParent<Engine::UI::Canvas>(true);
    if (canvas) {
        if (Engine::UI::Canvas* root = canvas->rootCanvas()) canvas = root;
    }
    auto* rect = canvas ? canvas->sceneObject()->GetComponent<Engine::UI::RectTransform>() : nullptr;
    return rect ? Engine::Vector2(rect->rect().width, rect->rect().height) : Engine::Vector2(0.0f, 0.0f);
}

// Scales by width alone; the heights of the screen and the canvas play no part. A 320x50 banner on
// a screen 640 units and 1280 pixels wide takes 640 pixels, half the width. On a canvas 1000 wide
// that is 500, and the height is 500 / 320 * 50 = 78.125, cut to 78.
EditorBannerAd::BannerSize EditorBannerAd::ActualBannerSize(const Resolution& resolution, const BannerSize& size,
                                                            const Engine::Vector2& canvasSize) {
    // These three values are divisors below, so zero or negative ones give an empty size instead.
    if (resolution.widthUnits <= 0.0f || resolution.widthPixels <= 0.0f || size.width <= 0) return {};
    const double pixels = std::trunc(size.width / static_cast<double>(resolution.widthUnits) * resolution.widthPixels);
    const double width = std::trunc(pixels / resolution.widthPixels * canvasSize.x);
    const double height = std::trunc(width / size.width * size.height);
    return {static_cast<int>(width), static_cast<int>(height)};
}

void EditorBannerAd::OnEnable() { sceneObject()->SetActive(false); }

// --- dialog -------------------------------------------------------------------------------------

void EditorDialog::Awake() { SetShown(false); }

// The dialog is switched as a whole object, but the dimming image just as a component, so the
// object carrying the image keeps its active state.
void EditorDialog::SetShown(bool shown) {
    if (Engine::SceneObject* d = dialog.Get()) d->SetActive(shown);
    if (Engine::UI::Image* dim = image.Get()) dim->SetEnabled(shown);
}

void EditorDialog::Show(const std::string& titleText, const std::string& messageText, const std::string& okText,
                        const std::string& cancelText, const std::string& moreText) {
    SetShown(true);
    auto set = [](const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
        if (Engine::UI::Text* t = label.Get()) t->SetText(text);
    };
    set(title, titleText);
    set(message, messageText);
    set(ok, okText);
    set(cancel, cancelText);
    set(more, moreText);
    // The text's parent is taken to be the button. Setting the state both ways matters because the
    // dialog is reused: a button hidden by one call has to come back when a later call gives it a
    // text. The ok button is left out, so an empty text does not hide it.
    auto showButton = [](const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
        Engine::UI::Text* t = label.Get();
        Engine::Transform* parent = t ? t->transform()->parent() : nullptr;
        if (parent) parent->sceneObject()->SetActive(!text.empty());
    };
    showButton(cancel, cancelText);
    showButton(more, moreText);
}

void EditorDialog::OnClicked(int button) {
    // Button 1 sends "dialog:1". Without a Bootstrap nothing is sent, yet the dialog still closes.
    if (Bootstrap* bootstrap = FindObjectOfType<Bootstrap>(true)) bootstrap->OnNativeMessage("dialog:" + std::to_string(button));
    SetShown(false);
}

// --- sheets -------------------------------------------------------------------------------------

Engine::Any EditorSheet::GetData() { return BindableObjects::Box(this); }

// The list is a function static because callers get a reference that must outlive the call.
const std::vector<std::string>& EditorSheet::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

void EditorSheet::Show(bool show, float duration, std::function<void()> callback) {
    // Two slides at once would both write the position, so the old one ends first. Its callback is
    // then not run.
    StopCoroutine(slide);
    // A hiding sheet is activated too, since the routine runs on it; Slide switches it off at the
    // end.
    sceneObject()->SetActive(true);
    slide = StartCoroutine(Slide(Engine::Ref<EditorSheet>(this), show, duration, std::move(callback)));
}

// Static and given a Ref rather than this, because the sheet can be destroyed while the routine
// waits for a frame. In that case the routine ends without running the callback.
Engine::Routine EditorSheet::Slide(Engine::Ref<EditorSheet> self, bool show, float duration,
                                   std::function<void()> callback) {
    float elapsed = 0.0f;
    while (true) {
        EditorSheet* sheet = self.Get();
        if (!sheet) co_return;
        auto* rect = sheet->GetComponent<Engine::UI::RectTransform>();
        // A duration of zero or less gives 1 straight away, so the sheet is placed at its end
        // position without waiting for a frame and without a division by zero.
        const float t = duration > 0.0f ? std::min(1.0f, elapsed / duration) : 1.0f;
        if (rect) {
            // The height is read on each pass, so a layout change during the slide is followed.
            // For a height of 400, showing, a quarter of the way through, y is -400 + 400 * 0.25 =
            // -300.
            const float height = rect->rect().height;
            const float from = show ? -height : 0.0f;
            const float to = show ? 0.0f : -height;
            rect->anchoredPosition = Engine::Vector2(0.0f, from + (to - from) * t);
        }
        if (t >= 1.0f) break;
        co_await Engine::NextFrame{};
        // Unscaled time keeps the slide moving when the game's time scale is zero.
        elapsed += Engine::Time::unscaledDeltaTime();
    }
    if (callback) callback();
    // Looked up again because the callback may have destroyed the sheet.
    if (EditorSheet* sheet = self.Get()) sheet->sceneObject()->SetActive(show);
}

void EditorPurchaseSheet::Show(const std::string& productId) {
    Show(true, 0.5f, nullptr);
    // The id must be in place before Signal, as listeners read Pid and Product in response.
    pid = productId;
    Signal();
}

// Looks the product up on each call instead of keeping a pointer, so the result follows the
// catalogue's present state.
Inventory::Product* EditorPurchaseSheet::Product() const {
    Inventory* inventory = Inventory::Instance();
    return inventory ? inventory->Find(pid) : nullptr;
}

void EditorRestoreSheet::Show() {
    Show(true, 0.5f, nullptr);
    UpdateProducts();
    Signal();
}

// Rebuilds the list from the template toggle, which stays inactive among its own copies. With a
// consumable a, a non-consumable b and a subscription c, it makes toggles for b and c.
void EditorRestoreSheet::UpdateProducts() {
    Engine::UI::Toggle* tmpl = toggleTemplate.Get();
    if (!tmpl) return;
    tmpl->sceneObject()->SetActive(false);
    Engine::Transform* content = tmpl->transform()->parent();
    if (!content) return;
    // Collected first and destroyed afterwards, because removing children inside the index loop
    // would shift the remaining ones and skip some.
    std::vector<Engine::SceneObject*> old;
    for (int i = 0; i < content->childCount(); ++i) {
        Engine::SceneObject* child = content->GetChild(i)->sceneObject();
        if (child != tmpl->sceneObject()) old.push_back(child);
    }
    // Immediate destruction takes the old toggles out before the new ones are added, so GetChecked
    // cannot count both.
    for (Engine::SceneObject* child : old) DestroyImmediate(child);
    Inventory* inventory = Inventory::Instance();
    if (!inventory) return;
    for (const Inventory::Product& product : inventory->Products()) {
        if (product.Type() == Inventory::ProductType::Consumable) continue;
        Engine::UI::Toggle* copy = Instantiate(*tmpl, content);
        // The copy inherits the template's inactive state and perhaps its tick, so both are set
        // here, the tick without telling listeners.
        copy->sceneObject()->SetActive(true);
        copy->SetIsOnWithoutNotify(false);
        // The id goes into the name as well as the label, which lets GetChecked fall back on the
        // name when a toggle has no label.
        copy->sceneObject()->SetName(product.id);
        if (auto* label = copy->GetComponentInChildren<Engine::UI::Text>(true)) label->SetText(product.id);
    }
}

std::vector<std::string> EditorRestoreSheet::GetChecked() const {
    std::vector<std::string> checked;
    Engine::UI::Toggle* tmpl = toggleTemplate.Get();
    Engine::Transform* content = tmpl ? tmpl->transform()->parent() : nullptr;
    if (!content) return checked;
    for (int i = 0; i < content->childCount(); ++i) {
        Engine::SceneObject* child = content->GetChild(i)->sceneObject();
        // The template shares the parent but stands for no product.
        if (child == tmpl->sceneObject()) continue;
        auto* toggle = child->GetComponent<Engine::UI::Toggle>();
        if (!toggle || !toggle->isOn()) continue;
        auto* label = child->GetComponentInChildren<Engine::UI::Text>(true);
        checked.push_back(label ? label->text() : child->name());
    }
    return checked;
}

// --- store --------------------------------------------------------------------------------------

void EditorStore::Awake() {
    if (EditorPurchaseSheet* sheet = purchaseSheet.Get()) sheet->sceneObject()->SetActive(false);
    if (EditorRestoreSheet* sheet = restoreSheetSheet.Get()) sheet->sceneObject()->SetActive(false);
}

void EditorStore::FadeIn() {
    sceneObject()->SetActive(true);
    // Also stops a fade-out begun by OnFinish, whose last step would otherwise deactivate the
    // store just opened.
    StopAllCoroutines();
    StartCoroutine(EditorAd::StepFade(canvasGroup, fadeDuration, 1.0f, nullptr));
}

void EditorStore::Purchase(const std::string& pid) {
    FadeIn();
    // Duration 0 sends the other sheet to its hidden end without an animation, leaving the slide
    // to the requested one.
    if (EditorRestoreSheet* sheet = restoreSheetSheet.Get()) sheet->Show(false, 0.0f, nullptr);
    if (EditorPurchaseSheet* sheet = purchaseSheet.Get()) sheet->Show(pid);
}

void EditorStore::Restore() {
    FadeIn();
    if (EditorPurchaseSheet* sheet = purchaseSheet.Get()) sheet->Show(false, 0.0f, nullptr);
    if (EditorRestoreSheet* sheet = restoreSheetSheet.Get()) sheet->Show();
}

void EditorStore::OnFinish() {
    StopAllCoroutines();
    Engine::Ref<EditorStore> self(this);
    // Deactivation waits for the end of the fade, since an inactive store could not be seen
    // fading.
    StartCoroutine(EditorAd::StepFade(canvasGroup, fadeDuration, 0.0f, [self] {
        if (EditorStore* store = self.Get()) store->sceneObject()->SetActive(false);
    }));
}

// --- share --------------------------------------------------------------------------------------

Engine::Any EditorShare::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& EditorShare::BindingFilters() const {
    static const std::vector<std::string> filters{"default", "update", "image"};
    return filters;
}

// Stores the content before raising the event, so handlers that read Data or Message get the new
// values.
void EditorShare::SetData(ShareContent content) {
    data = std::move(content);
    OnDataChangedEvent.Invoke(this, 0xFFFF, GetData());
}

void EditorShare::Share(const std::string& messageText, const std::string& imagePath) {
    sceneObject()->SetActive(true);
    // Starts without an image; an unreadable file or one that does not decode still shares the
    // message.
    ShareContent content{messageText, nullptr};
    std::ifstream file(imagePath, std::ios::binary);
    if (file) {
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto picture = std::make_shared<Engine::Texture2D>(2, 2);
        const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (picture->LoadImage(std::span<const std::uint8_t>(raw, bytes.size()))) {
            // Measured after LoadImage, because the 2 by 2 size given at creation is just a
            // placeholder.
            const Engine::Rect whole(0.0f, 0.0f, static_cast<float>(picture->width()),
                                     static_cast<float>(picture->height()));
            content.image = Engine::UI::Sprite::Create(picture, whole, Engine::Vector2(0.5f, 0.5f));
        }
    }
    SetData(std::move(content));
}

void EditorShare::Close() { sceneObject()->SetActive(false); }
