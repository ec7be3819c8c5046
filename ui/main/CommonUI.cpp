/*
 * Plays the coins and gems that fly from a point on screen to the money counters, and the
 * congratulation fireworks. Both currencies share one Spawn, told apart by a Kind table of member
 * pointers. The amount is added to the world's flying counter at the spawn and taken off once, by
 * the first landing or by the death of the sequence. The state of a flight is shared by its
 * callbacks, while this component keeps only weak pointers to flights above popups, so that
 * LowerFlights can move them under a popup that opens later.
 */
#include "ui/main/CommonUI.h"

#include <memory>
#include <vector>

#include "components/scene/DummyBehaviour.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(CommonUI) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(congratzFirework);
    ENGINE_METHOD(SpawnCongratzFireworks);
    ENGINE_METHOD(LowerFlights);
}

// Holds pointers to members, not values, so one static table per currency works for any instance
// and is resolved against this component and the current world at each spawn.
struct CommonUI::Kind {
    Engine::Ref<Engine::Transform> CommonUI::* parent;
    Engine::Ref<Engine::Transform> CommonUI::* parentPopup;
    Engine::Ref<Engine::SceneObject> CommonUI::* prefab;
    Engine::Ref<Engine::SceneObject> CommonUI::* fx;
    Tolvane::EventedValue<Vesk::SecuredDouble>& (Vesk::World::*counter)();
    Engine::Vector3 (CommonUI::*target)();
    void (SoundManager::*sound)();
    // The turn of each coin: a random angle in [-tilt, tilt), or a full turn when 180.
    float tilt;
};

// What one flight shares between its coins and its sequence.
struct CommonUI::Flight {
    Engine::Ref<Vesk::World> world;
    Tolvane::EventedValue<Vesk::SecuredDouble>& (Vesk::World::*counter)() = nullptr;
    Vesk::SecuredDouble amount;
    // Guards Settle. With 100 gold in 5 coins the flying counter rises by 100 at the spawn, the
    // first landing takes off the whole 100, and the other four landings and the kill callback
    // change nothing.
    bool settled = false;
    std::vector<Engine::Ref<Engine::SceneObject>> coins;
    // Above the popups: the frame it was spawned on, the holder under the popups it moves to,
    // whether it moved there (its burst then goes there too).
    std::int64_t frame = 0;
    Engine::Ref<Engine::Transform> below;
    bool lowered = false;

    // The amount leaves the counter once, when the first coin lands or the flight dies first.
    void Settle() {
        if (settled) return;
        settled = true;
        // The world may be gone by the time a coin lands; its counter went with it, so there is
        // nothing to correct.
        if (Vesk::World* target = world.Get()) {
            auto& flying = (target->*counter)();
            flying.SetValue(flying.value() - amount);
        }
    }
};

namespace {

// Drops the depth that the conversion into holder space can leave, keeping coins in the plane of
// their holder.
Engine::Vector3 Flat(const Engine::Vector3& point) { return {point.x, point.y, 0.0f}; }

}  // namespace

Engine::Tween::Sequence CommonUI::SpawnFlyingCash(Vesk::SecuredDouble amount, int count, Engine::Vector3 position,
                                                  float dist, bool wait, bool overPopup) {
    static const Kind cash{&CommonUI::flyingCashParent, &CommonUI::flyingCashParentPopup, &CommonUI::flyingCashPrefab,
                           &CommonUI::flyingCashFX,     &Vesk::World::FlyingGold,         &CommonUI::CashTextPosition,
                           &SoundManager::PlayCoinSound, 180.0f};
    return Spawn(cash, amount, count, position, dist, wait, overPopup);
}

Engine::Tween::Sequence CommonUI::SpawnFlyingGem(Vesk::SecuredDouble amount, int count, Engine::Vector3 position,
                                                 float dist, bool wait, bool overPopup) {
    static const Kind gem{&CommonUI::flyingGemParent, &CommonUI::flyingGemParentPopup, &CommonUI::flyingGemPrefab,
                          &CommonUI::flyingGemFX,     &Vesk::World::FlyingDiamond,     &CommonUI::GemTextPosition,
                          &SoundManager::PlayGemSound, 30.0f};
    return Spawn(gem, amount, count, position, dist, wait, overPopup);
}

Engine::Tween::Sequence CommonUI::Spawn(const Kind& kind, Vesk::SecuredDouble amount, int count, Engine::Vector3 position,
                                        float dist, bool wait, bool overPopup) {
    Engine::Tween::Sequence sequence = Engine::Tween::Tweens::NewSequence();
    // A caller that passes wait must start the sequence itself. The amount is counted as flying
    // from the spawn on, even while the sequence is paused.
    if (wait) sequence.Pause();
    Engine::Transform* parent = (overPopup ? this->*kind.parentPopup : this->*kind.parent).Get();
    Engine::SceneObject* prefab = (this->*kind.prefab).Get();
    Universe* universe = Universe::Instance();
    Vesk::World* world = universe ? universe->World() : nullptr;
    // Returns an empty sequence, so callers can chain it without a check. This comes before the
    // counter is touched, since without coins no landing would take the amount off again.
    if (count <= 0 || !parent || !prefab) return sequence;

    auto flight = std::make_shared<Flight>();
    flight->world = world;
    flight->counter = kind.counter;
    flight->amount = amount;
    // Without a world the coins still fly, but no counter changes.
    if (world) {
        auto& flying = (world->*kind.counter)();
        flying.SetValue(flying.value() + amount);
    }

    // Both ends are converted into the local space of the holder, because the move tweens work on
    // local positions and the coins are its children.
    const Engine::Vector3 start = Flat(parent->InverseTransformPoint(position));
    const Engine::Vector3 target = Flat(parent->InverseTransformPoint((this->*kind.target)()));
    if (overPopup) {
        flight->frame = Engine::Time::frameCount();
        flight->below = this->*kind.parent;
        // A flight ends when its sequence lets go of the callbacks that own it; dropping those
        // entries here keeps the list from growing if LowerFlights is not called.
        std::erase_if(abovePopups_, [](const std::weak_ptr<Flight>& f) { return f.expired(); });
        abovePopups_.push_back(flight);
    }
    // Copied out so the callback captures weak references and not this component, which may be
    // destroyed before a paused sequence starts.
    const Engine::Ref<Engine::Transform> under(parent);
    const Engine::Ref<Engine::SceneObject> fx = this->*kind.fx;
    void (SoundManager::*sound)() = kind.sound;
    sequence.InsertCallback(0.0f, [under, flight, fx, start, sound] {
        // A popup shown since the spawn covers the start: the burst goes under it with the coins.
        Engine::Transform* holder = (flight->lowered ? flight->below : under).Get();
        if (Engine::SceneObject* effect = fx.Get(); effect && holder) {
            Engine::SceneObject* made = Engine::Object::Instantiate(*effect, holder);
            made->transform()->SetLocalPosition(start);
            // It goes with the coins when they go under a popup, and with them when they die.
            flight->coins.emplace_back(made);
            // The burst at the start point is over once the coins have scattered.
            Engine::Object::Destroy(made, 1.0f);
        }
        // Played once per flight, not once per coin.
        if (SoundManager* sounds = SoundManager::Instance()) (sounds->*sound)();
    });

    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* coin = Engine::Object::Instantiate(*prefab, parent);
        Engine::Transform* body = coin->transform();
        body->SetLocalPosition(start);
        const float size = Engine::Random::Range(0.8f, 1.0f);
        // Coins get any angle from 0 to 360 degrees; gems, with a tilt of 30, stay between -30 and
        // 30 and so look upright.
        const float angle = kind.tilt >= 180.0f ? Engine::Random::Range(0.0f, 360.0f) : Engine::Random::Range(-kind.tilt, kind.tilt);
        body->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, angle));
        // Hidden until its path begins, so a paused flight does not show a pile of coins at the
        // start point.
        coin->SetActive(false);
        const Engine::Ref<Engine::SceneObject> held(coin);
        flight->coins.push_back(held);
        // A random point in a circle of radius dist, added to the start as the place the coin
        // bursts out to.
        const Engine::Vector2 scatter = Engine::Random::insideUnitCircle() * dist;

        Engine::Tween::Sequence path = Engine::Tween::Tweens::NewSequence();
        path.AppendCallback([held] {
            if (Engine::SceneObject* c = held.Get()) {
                // Scaled to zero before it is shown, or it would flash at full size for a moment.
                c->transform()->SetLocalScale(Engine::Vector3::zero());
                c->SetActive(true);
            }
        });
        path.Append(Engine::Tween::LocalScale(*body, size, 0.2f));
        // Runs together with the growth, and the flight to the target follows once the longer of
        // the two ends. Each move takes 0.4 to 0.6 s, so a coin lands after roughly 0.8 to 1.2 s.
        path.Join(Engine::Tween::LocalMove(*body, start + Engine::Vector3(scatter.x, scatter.y, 0.0f), Engine::Random::Range(0.4f, 0.6f))
                      .SetEase(Engine::Tween::Ease::OutQuart));
        path.Append(Engine::Tween::LocalMove(*body, target, Engine::Random::Range(0.4f, 0.6f)).SetEase(Engine::Tween::Ease::InQuad));
        path.AppendCallback([held, flight] {
            flight->Settle();
            if (Engine::SceneObject* c = held.Get()) Engine::Object::Destroy(c);
        });
        // All paths start at time 0; their random durations are what spreads out the landings.
        sequence.Insert(0.0f, path);
    }
    sequence.SetTarget(this);
    // Killed before any coin landed (or with its effects gone): the header gets its money back
    // and no coin is left hanging in the air.
    sequence.OnKill([flight] {
        // Does nothing if a coin has already landed, and coins destroyed by then are skipped
        // through their empty references.
        flight->Settle();
        for (const Engine::Ref<Engine::SceneObject>& coin : flight->coins) {
            if (Engine::SceneObject* c = coin.Get()) Engine::Object::Destroy(c);
        }
    });
    return sequence;
}

void CommonUI::SpawnCongratzFireworks() {
    Engine::SceneObject* fireworks = congratzFirework.Get();
    if (!fireworks) return;
    // Switching off first makes the effect start over when it is still active from an earlier
    // call.
    fireworks->SetActive(false);
    fireworks->SetActive(true);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayCongratulation();
}

void CommonUI::LowerFlights() {
    const std::int64_t now = Engine::Time::frameCount();
    std::erase_if(abovePopups_, [now](const std::weak_ptr<Flight>& held) {
        const std::shared_ptr<Flight> flight = held.lock();
        if (!flight) return true;
        // Flights of the current frame stay on top and remain listed. One spawned on frame 120 is
        // left alone by a call on 120 and lowered by a call on 121.
        if (flight->frame >= now) return false;
        flight->lowered = true;
        // The two holders cover the same screen rectangle, so the local positions the coins'
        // tweens move carry over unchanged.
        if (Engine::Transform* below = flight->below.Get()) {
            for (const Engine::Ref<Engine::SceneObject>& coin : flight->coins) {
                // Landed coins waiting for destruction are skipped. Passing false keeps the local
                // position, which the running tweens go on changing.
                if (Engine::SceneObject* c = coin.Get(); c && !c->IsBeingDestroyed()) c->transform()->SetParent(below, false);
            }
        }
        // A lowered flight leaves the list, so it is moved only once.
        return true;
    });
}

Engine::Vector3 CommonUI::MarkerPosition(Engine::Ref<Engine::Transform>& cache, const char* label) {
    // Searches only while the cache is empty or its marker has been destroyed. A failed search is
    // not stored: the position of this component is used and the next call tries again.
    if (!cache) {
        if (Tolvane::DummyBehaviour* marker = Tolvane::DummyBehaviour::Search(label)) cache = marker->transform();
    }
    Engine::Transform* found = cache.Get();
    return found ? found->position() : transform()->position();
}

Engine::Vector3 CommonUI::CashTextPosition() { return MarkerPosition(_cashText, "cashText"); }
Engine::Vector3 CommonUI::GemTextPosition() { return MarkerPosition(_gemText, "gemText"); }

void CommonUI::Start() {
    // Empties both cash holders of children left in the scene. The removal has to be immediate,
    // because the loop waits for childCount to reach zero and a deferred destroy would keep it
    // running forever.
    for (Engine::Transform* parent : {flyingCashParent.Get(), flyingCashParentPopup.Get()}) {
        if (!parent) continue;
        while (parent->childCount() > 0) Engine::Object::DestroyImmediate(parent->GetChild(0)->sceneObject());
    }
    if (Engine::SceneObject* fireworks = congratzFirework.Get()) fireworks->SetActive(false);
}

void CommonUI::OnDisable() {
    // Leaves the fireworks off, so they do not replay by themselves when this component is enabled
    // again.
    if (Engine::SceneObject* fireworks = congratzFirework.Get()) fireworks->SetActive(false);
}
