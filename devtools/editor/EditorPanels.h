#pragma once
// The mock canvas's panels: banner placeholder, system dialog, store with its purchase and restore
// sheets, and share panel. Their buttons' purchase, restore and cancel handlers do nothing: the
// developer only sees what the device would show. All times are real time.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/store/Inventory.h"

namespace Engine::UI {
class CanvasGroup;
}

// EditorBannerAd: the banner placeholder; it deactivates its own object whenever it is enabled.
// ActualBannerSize(resolution, size, canvasSize): width = trunc(trunc(size.width / resolution's
// width in units x its width in pixels) / its width in pixels x canvas width); height =
// trunc(width / size.width x size.height).
class EditorBannerAd : public Engine::Behaviour {
public:
    struct BannerSize {
        int width = 0;
        int height = 0;
        std::string ToString() const;
    };
    // A screen resolution in pixels and in density-independent units.
    struct Resolution {
        float widthPixels = 0.0f;
        float heightPixels = 0.0f;
        float widthUnits = 0.0f;
        float heightUnits = 0.0f;
    };
    static constexpr BannerSize BannerPhone{320, 50};
    static constexpr BannerSize BannerTablet{728, 90};

    Engine::Rect phone;
    Engine::Rect tablet;
    bool alwaysShow = false;

    static EditorBannerAd* Banner();
    Engine::Vector2 CanvasSize() const;
    static BannerSize ActualBannerSize(const Resolution& resolution, const BannerSize& size,
                                       const Engine::Vector2& canvasSize);

protected:
    void OnEnable() override;
};

// EditorDialog: the system dialog. Hidden (and its dimming image disabled) before its first
// frame; Show sets the five texts and shows both, the cancel and more buttons (the parents of
// their texts) only when their texts are not empty. OnClicked(button): the first Bootstrap gets
// OnNativeMessage("dialog:" + button), as the native alert sends, and the dialog hides.
class EditorDialog : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> dialog;
    Engine::Ref<Engine::UI::Image> image;
    Engine::Ref<Engine::UI::Text> title;
    Engine::Ref<Engine::UI::Text> message;
    Engine::Ref<Engine::UI::Text> ok;
    Engine::Ref<Engine::UI::Text> cancel;
    Engine::Ref<Engine::UI::Text> more;

    void Show(const std::string& titleText, const std::string& messageText, const std::string& okText,
              const std::string& cancelText, const std::string& moreText);
    void OnClicked(int button);

protected:
    void Awake() override;

private:
    void SetShown(bool shown);
};

// A sheet that slides up from below its rectangle's height: Show(show, duration, callback) ends
// its own slide, activates it, moves it from (0, -height) to (0, 0) when showing (the reverse
// when hiding), then runs callback and leaves it active exactly when showing.
class EditorSheet : public Engine::Behaviour, public IDataProvider {
public:
    DataChangedEvent OnDataChangedEvent;
    Engine::SceneEvent<> onFinish;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    void Show(bool show, float duration, std::function<void()> callback);

protected:
    void Signal() { OnDataChangedEvent.Invoke(this, -1, GetData()); }

private:
    static Engine::Routine Slide(Engine::Ref<EditorSheet> self, bool show, float duration, std::function<void()> callback);
    Engine::RoutineHandle slide;
};

// EditorPurchaseSheet: Show(pid) slides in over 0.5 s, keeps Pid and the catalogue's product of
// that id (none when there is none) and raises data-changed (mask -1).
class EditorPurchaseSheet : public EditorSheet {
public:
    std::optional<std::type_index> GetDataType() override { return typeid(EditorPurchaseSheet); }
    using EditorSheet::Show;
    void Show(const std::string& pid);
    const std::string& Pid() const { return pid; }
    Inventory::Product* Product() const;
    void Purchase() {}
    void Cancel() {}

private:
    std::string pid;
};

// EditorRestoreSheet: Show() slides in over 0.5 s and lists, afresh, one switched-off toggle per
// non-consumable or subscription product of the catalogue (in catalogue order, labelled with the
// product id) under the template's parent; GetChecked() gives the labels of the toggles that are on.
class EditorRestoreSheet : public EditorSheet {
public:
    Engine::Ref<Engine::UI::Toggle> toggleTemplate;

    std::optional<std::type_index> GetDataType() override { return typeid(EditorRestoreSheet); }
    using EditorSheet::Show;
    void Show();
    void UpdateProducts();
    std::vector<std::string> GetChecked() const;
    void Restore() {}
    void Cancel() {}
};

// EditorStore: both sheets hidden when created. Purchase(pid) and Restore() activate it, stop its
// routines, fade it in over fadeDuration, hide the other sheet and show theirs; OnFinish() fades
// out and then deactivates it.
class EditorStore : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    float fadeDuration = 0.2f;
    Engine::Ref<EditorPurchaseSheet> purchaseSheet;
    Engine::Ref<EditorRestoreSheet> restoreSheetSheet;

    void Purchase(const std::string& pid);
    void Restore();
    void OnFinish();

protected:
    void Awake() override;

private:
    void FadeIn();
};

// EditorShare: the share panel (filters "default", "update", "image"). Share(message, imagePath)
// activates it, loads the picture (none when the file cannot be read) and sets Data, which raises
// data-changed (mask 0xFFFF). Close() deactivates it.
class EditorShare : public Engine::Behaviour, public IDataProvider {
public:
    struct ShareContent {
        std::string message;
        std::shared_ptr<Engine::UI::Sprite> image;
    };

    DataChangedEvent OnDataChangedEvent;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(EditorShare); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    const ShareContent& Data() const { return data; }
    void SetData(ShareContent content);
    std::string Message() const { return data.message; }

    void Share(const std::string& messageText, const std::string& imagePath);
    void Close();

private:
    ShareContent data;
};
