/*
 * Two scene effects: a pooled copy spawned where the player taps, and a promotional banner shown
 * for a limited time. The tap group subscribes in Start, spawns in OnTap and records the copy in
 * spawned, which it leaves when its particles end or the group is disabled. The banner's
 * visibility is decided in OnEnable, and a coroutine hides it later. The callbacks and the
 * coroutine hold references that are checked on use, since their component may be gone by then.
 */
#include "ui/main/ScreenEffects.h"

#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Canvas.h"
#include "presentation/camera/GameConfig.h"
#include "presentation/input/TapProcessor.h"
#include "services/store/Store.h"
#include "ui/widgets/ParticlesWrapper.h"

ENGINE_REFLECT(TapEffectGroup) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnTapeeDone);
}
ENGINE_REFLECT(CrossPromoUI) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Show);
    ENGINE_METHOD(Hide);
}

namespace {

constexpr const char* kTapKey = "TapEffectGroup.OnTap";

Engine::Routine HideLater(Engine::Ref<CrossPromoUI> self, float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    if (CrossPromoUI* promo = self.Get()) promo->Hide();
}

}  // namespace

TapEffectGroup::~TapEffectGroup() { TapProcessor::OnTapped.Remove(this, kTapKey); }

void TapEffectGroup::Start() {
    // Keeps a single subscription should this key already be registered.
    TapProcessor::OnTapped.Remove(this, kTapKey);
    const Engine::Ref<TapEffectGroup> self(this);
    TapProcessor::OnTapped.Add(this, kTapKey, [self](const Engine::Vector2& at) {
        if (TapEffectGroup* group = self.Get()) group->OnTap(at);
    });
}

void TapEffectGroup::OnTap(const Engine::Vector2& screenPosition) {
    Engine::SceneObject* effect = pool.Get();
    if (!effect || !isActiveAndEnabled()) return;
    auto* canvas = sceneObject()->GetComponentInParent<Engine::UI::Canvas>(true);
    Engine::Camera* camera = canvas ? canvas->worldCamera() : nullptr;
    if (!camera) return;
    // The canvas plane's distance serves as the depth, so the point lands on the plane the canvas
    // is drawn on.
    const Engine::Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, canvas->planeDistance()});
    Engine::Vector3 local = transform()->InverseTransformPoint(world);
    // Flattened in the group's own space; clearing the world z instead would misplace the effect
    // under a rotated or offset group.
    local.z = 0.0f;
    Engine::SceneObject* made =
        Engine::Pool::Spawn(*effect, transform()->TransformPoint(local), Engine::Quaternion::identity(), transform());
    if (!made) return;
    spawned.emplace_back(made);
    // An effect that plays particles goes back to the pool once they are over.
    if (auto* wrapper = made->GetComponent<ParticlesWrapper>()) {
        const Engine::Ref<TapEffectGroup> self(this);
        const Engine::Ref<Engine::SceneObject> done(made);
        wrapper->OnComplete([self, done](Engine::Render::ParticleSystem*) {
            if (TapEffectGroup* group = self.Get(); group && done) group->OnTapeeDone(done.Get());
        });
    }
}

void TapEffectGroup::OnTapeeDone(Engine::SceneObject* effect) {
    if (!effect) return;
    // Entries whose object no longer exists are dropped in the same pass, so the list does not
    // gather dead references.
    std::erase_if(spawned, [effect](const Engine::Ref<Engine::SceneObject>& entry) { return entry.Get() == effect || !entry; });
    Engine::Pool::Despawn(effect);
}

void TapEffectGroup::OnDisable() {
    for (const Engine::Ref<Engine::SceneObject>& entry : spawned) {
        // Copies already back in the pool are skipped, so they are not returned twice.
        if (Engine::SceneObject* effect = entry.Get(); effect && Engine::Pool::IsSpawned(effect)) Engine::Pool::Despawn(effect);
    }
    spawned.clear();
}

void CrossPromoUI::Show() {
    if (Engine::SceneObject* banner = xpromo.Get()) banner->SetActive(true);
}

void CrossPromoUI::Hide() {
    if (Engine::SceneObject* banner = xpromo.Get()) banner->SetActive(false);
}

void CrossPromoUI::OnEnable() {
    if (!Store::ShouldShowAds()) {
        Hide();
        return;
    }
    Show();
    const GameConfig* config = GameConfig::Instance();
    // Without a configuration no timer starts, and the banner stays up until Hide is called.
    if (config && sceneObject()->activeInHierarchy()) StartCoroutine(HideLater(Engine::Ref<CrossPromoUI>(this), config->crossDisplayTime));
}
