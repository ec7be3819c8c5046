/*
 * Plays a simulated advert as a coroutine and publishes its state to data binding. Show starts
 * Play, which waits for StepFade and then advances the progress frame by frame; the button
 * handlers end it from outside. Pictures are fetched one advert ahead: Show uses what has already
 * arrived, then requests the next.
 */
#include "devtools/editor/EditorAd.h"

#include <algorithm>

#include "devtools/editor/Flickr.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

ENGINE_REFLECT(EditorAd) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(escapable);
    ENGINE_FIELD(fadeDuration);
    ENGINE_FIELD(adDuration);
    ENGINE_FIELD(imageTags);
    ENGINE_PROPERTY(Sprite);
    ENGINE_PROPERTY(Progress);
    ENGINE_METHOD(OnClickInterrupt);
    ENGINE_METHOD(OnClickFinish);
    ENGINE_METHOD(DownloadNewImage);
}

Engine::Any EditorAd::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& EditorAd::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

void EditorAd::Show(Callback onComplete, Callback onNotComplete) {
    progress = 0.0f;
    complete = std::move(onComplete);
    notComplete = std::move(onNotComplete);
    sceneObject()->SetActive(true);
    // A routine left from an earlier Show would otherwise keep writing progress beside the new
    // one.
    StopAllCoroutines();
    // Without a picture, the sprite of the previous Show stays.
    if (std::shared_ptr<Engine::Texture2D> picture = Flickr::Current()) {
        Logger::Log<EditorAd>("Flickr Texture {0}, {1}", picture->width(), picture->height());
        const Engine::Rect whole(0.0f, 0.0f, static_cast<float>(picture->width()), static_cast<float>(picture->height()));
        sprite = Engine::UI::Sprite::Create(picture, whole, Engine::Vector2(0.5f, 0.5f), 100.0f);
    }
    StartCoroutine(Play(Engine::Ref<EditorAd>(this)));
    Signal();
    DownloadNewImage();
}

void EditorAd::DownloadNewImage() { Flickr::Download(imageTags); }

Engine::Routine EditorAd::StepFade(Engine::Ref<Engine::UI::CanvasGroup> group, float duration, float to,
                                   std::function<void()> done) {
    // The start is the opposite end: `to` 1 fades in from 0, `to` 0 fades out from 1. Fading in
    // over 0.2 seconds, an elapsed time of 0.05 gives alpha 0.25.
    const float from = 1.0f - to;
    float elapsed = 0.0f;
    while (elapsed <= duration) {
        if (Engine::UI::CanvasGroup* g = group.Get()) {
            const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
            g->SetAlpha(from + (to - from) * t);
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::unscaledDeltaTime();
    }
    // The last frame usually oversteps the duration, so the loop can end short of the exact
    // target.
    if (Engine::UI::CanvasGroup* g = group.Get()) g->SetAlpha(to);
    if (done) done();
}

Engine::Routine EditorAd::Play(Engine::Ref<EditorAd> self) {
    EditorAd* ad = self.Get();
    if (!ad) co_return;
    Engine::Ref<Engine::UI::CanvasGroup> group(ad->GetComponent<Engine::UI::CanvasGroup>());
    co_await StepFade(group, ad->fadeDuration, 1.0f, nullptr);
    float elapsed = 0.0f;
    while (true) {
        // Fetched again after each wait, because the advert may have been destroyed meanwhile.
        ad = self.Get();
        if (!ad) co_return;
        ad->progress = ad->adDuration > 0.0f ? std::clamp(elapsed / ad->adDuration, 0.0f, 1.0f) : 1.0f;
        ad->Signal();
        // Tested after the signal, so listeners still receive the final progress of 1.
        if (elapsed >= ad->adDuration) co_return;
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::unscaledDeltaTime();
    }
}

void EditorAd::Hide() {
    StopAllCoroutines();
    sceneObject()->SetActive(false);
}

void EditorAd::OnClickFinish() {
    // Moved out before the call, and both are cleared, so one Show reports at most one outcome.
    Callback done = std::move(complete);
    complete = nullptr;
    notComplete = nullptr;
    if (done) done();
    Hide();
}

void EditorAd::OnClickInterrupt() {
    Callback failed = std::move(notComplete);
    complete = nullptr;
    notComplete = nullptr;
    if (failed) failed();
    Hide();
}
