#pragma once
// Engine::Sdk::SdkOverlay: what the platform's services put in front of the game in a window,
// as UI toolkit state on one screen-space canvas drawn above every other canvas.
//
// - The advert on screen (AdNetwork::CurrentAd): a dark full-screen panel "Advert" with the
//   title "Advert", a countdown of the whole seconds left and, once the watch time is over, a
//   "Close" button. Close (or the back key, which closes early and so skips) calls
//   AdNetwork::CloseAd().
// - The native plugin's open alert (NativePlugin::OpenAlert): a dimmed full-screen panel "Alert"
//   with a box holding the title, the message and one button per given button text (ok, cancel,
//   more); button n calls NativePlugin::AnswerAlert(n). The alert is drawn above the advert.
// Both follow their source once per frame (Update) and when Refresh() is called.
//
// Install() makes the overlay object (kept across scene loads) when there is none and turns the
// network's auto-close off, so that an advert waits for its close button; it returns the
// overlay. The names of the parts are fixed so that tests and the gallery can find them.
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Engine::Sdk {

class SdkOverlay : public Behaviour {
public:
    static constexpr int SortingOrder = 32000;

    static SdkOverlay* Install();
    static SdkOverlay* Instance();

    void Refresh();

    UI::Canvas* canvas() const { return canvas_.Get(); }
    SceneObject* advertPanel() const { return advertPanel_.Get(); }
    UI::Text* countdown() const { return countdown_.Get(); }
    UI::Button* closeButton() const { return closeButton_.Get(); }
    SceneObject* alertPanel() const { return alertPanel_.Get(); }
    UI::Text* alertTitle() const { return alertTitle_.Get(); }
    UI::Text* alertMessage() const { return alertMessage_.Get(); }
    // Button n of the alert (0 ok, 1 cancel, 2 more); none beyond 2.
    UI::Button* alertButton(int n) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();

    static inline Ref<SdkOverlay> instance_;

    Ref<UI::Canvas> canvas_;
    Ref<SceneObject> advertPanel_;
    Ref<UI::Text> countdown_;
    Ref<UI::Button> closeButton_;
    Ref<SceneObject> alertPanel_;
    Ref<UI::Text> alertTitle_;
    Ref<UI::Text> alertMessage_;
    Ref<UI::Button> alertButtons_[3];
    Ref<UI::Text> alertButtonTexts_[3];
};

}  // namespace Engine::Sdk
