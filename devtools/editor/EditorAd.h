#pragma once
// EditorAd: the mock canvas's fake full-screen advert, a data provider (filter "default", its
// members Sprite and Progress).
// Show(complete, notComplete): Progress 0, the callbacks kept, the object activated and its
// routines stopped; a downloaded picture (Flickr::Current) becomes Sprite (logged
// "Flickr Texture {0}, {1}"); the canvas group fades in over fadeDuration, then the indicator runs
// over adDuration (each frame Progress = clamp01(elapsed / adDuration), data-changed mask 255).
// Data-changed is raised at once as well, and a picture for the next advert is asked for.
// Nothing follows the indicator: the advert ends by its buttons. OnClickFinish runs `complete`,
// OnClickInterrupt runs `notComplete`; either then hides the advert (both callbacks are forgotten
// first, so each runs at most once). All times are real time.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/time/Routine.h"
#include "platform/ui/Sprite.h"

namespace Engine::UI {
class CanvasGroup;
}

class EditorAd : public Engine::Behaviour, public IDataProvider {
public:
    using Callback = std::function<void()>;

    bool escapable = false;
    float fadeDuration = 0.2f;
    float adDuration = 5.0f;
    std::string imageTags = "landscape,nature";
    DataChangedEvent OnDataChangedEvent;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(EditorAd); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    std::shared_ptr<Engine::UI::Sprite> Sprite() const { return sprite; }
    float Progress() const { return progress; }

    void Show(Callback complete, Callback notComplete);
    void DownloadNewImage();
    void OnClickInterrupt();
    void OnClickFinish();

    // StepFade of the advert and the store: alpha from 1 - to towards `to` over `duration` of real
    // time, then exactly `to`, then `done`.
    static Engine::Routine StepFade(Engine::Ref<Engine::UI::CanvasGroup> group, float duration, float to,
                                    std::function<void()> done);

private:
    static Engine::Routine Play(Engine::Ref<EditorAd> self);
    void Hide();
    void Signal() { OnDataChangedEvent.Invoke(this, 255, GetData()); }

    Callback complete;
    Callback notComplete;
    std::shared_ptr<Engine::UI::Sprite> sprite;
    float progress = 0.0f;
};
