/*
 * Runs a production line on which pooled products travel along a path while workers and a machine
 * change their look, next to a looping scene between a boss and an assistant. The stage
 * controller's ProductLine spawns products and sets them walking, and its Update compares their
 * positions with the workers' reach and the machine's bounds. A worker holds a product for the
 * length of a timer, then calls back into it, and the product changes its look and notes who has
 * handled it. BossRoutine runs separately, driven by the state kept on the assistant. The list
 * activeProducts links spawning, matching and despawning, so a product has to be in it to be
 * worked on.
 */
#include "stages/man/ShoeFactoryStage.h"

#include <algorithm>

#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "stages/common/AnimatorSteps.h"
#include "stages/common/ParticleSteps.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(ShoeFactoryWorker) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(EmitFX);
}
ENGINE_REFLECT(ShoeFactoryShoe) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(SetUpright);
    ENGINE_METHOD(SetUp);
    ENGINE_METHOD(SetDown);
}
ENGINE_REFLECT(ShoeFactoryProduct) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(SetColored);
    ENGINE_METHOD(SetBoxed);
    ENGINE_METHOD(SetTwinkle);
    ENGINE_METHOD(SetUpright);
}
ENGINE_REFLECT(ShoeFactoryBoss) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(AnimateTalk);
    ENGINE_METHOD(AnimateIdle);
}
ENGINE_REFLECT(ShoeFactoryAssistant) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(AnimateTalk);
    ENGINE_METHOD(AnimateWalk);
}
ENGINE_REFLECT(ShoeFactoryStageController) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &ShoeFactoryStageController::TimeScale, &ShoeFactoryStageController::SetTimeScale);
}

// ShoeFactoryWorker

void ShoeFactoryWorker::Awake() {
    CurrentProduct = nullptr;
    EmitFX(false);
}

// The work timer carries this worker's tween id, so disabling the worker pauses a running job and
// enabling it lets the job continue with CurrentProduct still held.
void ShoeFactoryWorker::OnEnable() { Engine::Tween::Tweens::Play(Engine::Tween::TweenId(this)); }
void ShoeFactoryWorker::OnDisable() { Engine::Tween::Tweens::Pause(Engine::Tween::TweenId(this)); }

void ShoeFactoryWorker::EmitFX(bool on) { ParticleSteps::SetEmission(workParticles.Get(), on); }

// Measures from alertLocator when one is set, otherwise from the worker itself. A product exactly
// alertRadius away still counts as in reach.
bool ShoeFactoryWorker::InReach(const ShoeFactoryProduct& product) const {
    const Engine::Transform* locator = alertLocator ? alertLocator.Get() : transform();
    return (product.transform()->position() - locator->position()).magnitude() <= alertRadius;
}

// CurrentProduct doubles as the busy flag: it is set here and cleared when the timer completes,
// and meanwhile Update passes this worker over. The product's look therefore changes after
// workTime, not on contact.
void ShoeFactoryWorker::OnProductInRange(ShoeFactoryProduct* product) {
    if (CurrentProduct || !product) return;
    CurrentProduct = Ref<ShoeFactoryProduct>(product);
    EmitFX(true);
    if (auto* a = animator.Get()) a->SetTrigger("work");
    // The timer can outlast the worker, so the callback holds a Ref and checks it instead of
    // capturing this.
    Ref<ShoeFactoryWorker> self(this);
    Engine::Tween::Tweens::Timer(workTime)
        .SetId(Engine::Tween::TweenId(this))
        .SetTimeScale(TweenSpeedup::GetTweenSpeed(this))
        .OnComplete([self] {
            ShoeFactoryWorker* worker = self.Get();
            if (!worker) return;
            worker->EmitFX(false);
            if (auto* a = worker->animator.Get()) a->SetTrigger("idle");
            // The product records this worker before CurrentProduct is cleared. Once the worker is
            // free again, CanBeWorkedBy turns the same product down, so the job does not repeat
            // while that product is still in reach.
            if (ShoeFactoryProduct* worked = worker->CurrentProduct.Get()) worked->OnWorkedBy(worker);
            worker->CurrentProduct = nullptr;
        });
}

// ShoeFactoryShoe

void ShoeFactoryShoe::SetLoc(Engine::Render::Renderer* shoePart, const Engine::Transform* locator) {
    if (!shoePart || !locator) return;
    shoePart->transform()->SetPositionAndRotation(locator->position(), locator->rotation());
}

void ShoeFactoryShoe::SetUpright(bool upright) {
    SetLoc(left.Get(), upright ? leftLocUp.Get() : leftLocDown.Get());
    SetLoc(right.Get(), upright ? rightLocUp.Get() : rightLocDown.Get());
}

void ShoeFactoryShoe::SetMaterial(const Engine::Render::MaterialPtr& material) {
    if (auto* l = left.Get()) l->SetSharedMaterial(material);
    if (auto* r = right.Get()) r->SetSharedMaterial(material);
}

// ShoeFactoryProduct

void ShoeFactoryProduct::OnSpawn() {
    if (ShoeFactoryShoe* old = shoe.Get()) Engine::Pool::Despawn(old);
    shoe = nullptr;
    if (!shoePrefabs.empty()) {
        const auto& chosen = shoePrefabs[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(shoePrefabs.size())))];
        if (chosen && shoeParent) {
            shoe = Ref<ShoeFactoryShoe>(Engine::Pool::Spawn(*chosen, shoeParent->position(), shoeParent->rotation(), shoeParent.Get()));
        }
    }
    SetColored(false);
    SetUpright(false);
    SetTwinkle(false);
    SetBoxed(false);
    // Without this, a reused product would still list its earlier handlers and would pass them
    // untouched.
    workedBy.clear();
}

void ShoeFactoryProduct::OnDespawn() {
    if (ShoeFactoryShoe* old = shoe.Get()) Engine::Pool::Despawn(old);
    shoe = nullptr;
}

void ShoeFactoryProduct::SetColored(bool colored) {
    if (ShoeFactoryShoe* pair = shoe.Get()) pair->SetMaterial(colored ? shoeColorMat : shoeGreyMat);
}

// Box and shoes exclude each other: boxing hides the whole shoeParent, and unboxing shows it again
// with the pair beneath it.
void ShoeFactoryProduct::SetBoxed(bool boxed) {
    if (auto* b = box.Get()) b->sceneObject()->SetActive(boxed);
    if (auto* parent = shoeParent.Get()) parent->sceneObject()->SetActive(!boxed);
}

void ShoeFactoryProduct::SetTwinkle(bool on) {
    if (auto* t = twinkle.Get()) t->SetActive(on);
}

void ShoeFactoryProduct::SetUpright(bool upright) {
    if (ShoeFactoryShoe* pair = shoe.Get()) pair->SetUpright(upright);
}

// Handlers are remembered by instance id in one list, which lets workers and the machine's
// collider share the same check. A null handler is refused.
bool ShoeFactoryProduct::CanBeWorkedBy(const Engine::Object* worker) const {
    if (!worker) return false;
    return std::find(workedBy.begin(), workedBy.end(), worker->GetInstanceID()) == workedBy.end();
}

// The worker's stage picks the change: A stands the shoes upright, B turns on the twinkle, C
// closes the box. None changes nothing visible but is still recorded, and the check at the end
// keeps an id from being listed twice.
void ShoeFactoryProduct::OnWorkedBy(ShoeFactoryWorker* worker) {
    if (!worker) return;
    switch (worker->stage) {
        case ShoeFactoryWorker::WorkerStage::C:
            SetBoxed(true);
            break;
        case ShoeFactoryWorker::WorkerStage::B:
            SetTwinkle(true);
            break;
        case ShoeFactoryWorker::WorkerStage::A:
            if (shoe) SetUpright(true);
            break;
        case ShoeFactoryWorker::WorkerStage::None:
            break;
    }
    if (CanBeWorkedBy(worker)) workedBy.push_back(worker->GetInstanceID());
}

// Colours the shoes even when machine is null; in that case there is no id to record.
void ShoeFactoryProduct::OnPassMachine(const Engine::Object* machine) {
    SetColored(true);
    if (machine && CanBeWorkedBy(machine)) workedBy.push_back(machine->GetInstanceID());
}

// Boss and assistant

void ShoeFactoryBoss::AnimateTalk() { AnimatorSteps::SetOnlyTrigger(animator.Get(), {"idle", "talk"}, "talk"); }
void ShoeFactoryBoss::AnimateIdle() { AnimatorSteps::SetOnlyTrigger(animator.Get(), {"idle", "talk"}, "idle"); }
void ShoeFactoryAssistant::AnimateTalk() { AnimatorSteps::SetOnlyTrigger(animator.Get(), {"walk", "talk"}, "talk"); }
void ShoeFactoryAssistant::AnimateWalk() { AnimatorSteps::SetOnlyTrigger(animator.Get(), {"walk", "talk"}, "walk"); }

// ShoeFactoryStageController

const std::vector<Ref<ShoeFactoryWorker>>& ShoeFactoryStageController::workers() {
    // The optional tells "not searched yet" from "searched and found none", so the child search
    // runs once. Workers added after the first call are not picked up.
    if (!_workers) {
        _workers.emplace();
        for (ShoeFactoryWorker* w : GetComponentsInChildren<ShoeFactoryWorker>(true)) _workers->emplace_back(w);
    }
    return *_workers;
}

void ShoeFactoryStageController::OnDestroy() {
    // Must be set before the kills below. Killing a walk runs its callback into DespawnProduct,
    // which would erase from activeProducts while this loop iterates over it; the flag makes that
    // call return early.
    gone = true;
    for (const auto& product : activeProducts) {
        if (product && product->mover) Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(product->mover.Get()));
    }
}

// Both routines keep their progress outside their own frames, in spawnWaiting and in the
// assistant's CurrentState, so a newly started routine carries on from there.
void ShoeFactoryStageController::OnEnable() {
    StartCoroutine(ProductLine(this));
    StartCoroutine(BossRoutine(this));
}

ShoeFactoryProduct* ShoeFactoryStageController::SpawnProduct(const Vector3& localPosition) {
    ShoeFactoryProduct* original = productPrefab.Get();
    if (!original) return nullptr;
    Engine::Transform* parent = productParent.Get();
    // The position is given in productParent's space; without a parent it is taken as a world
    // position.
    const Vector3 world = parent ? parent->TransformPoint(localPosition) : localPosition;
    ShoeFactoryProduct* product = StageSpawn::Spawn(*original, parent, world, Engine::Quaternion::identity());
    if (product) activeProducts.emplace_back(product);
    return product;
}

void ShoeFactoryStageController::DespawnProduct(ShoeFactoryProduct* product) {
    if (!product || gone) return;
    // Also sweeps out entries whose product no longer exists. The pool check that follows makes a
    // second call for the same product harmless.
    std::erase_if(activeProducts, [product](const Ref<ShoeFactoryProduct>& p) { return !p || p.Get() == product; });
    if (Engine::Pool::IsSpawned(product->sceneObject())) Engine::Pool::Despawn(product);
}

Engine::Routine ShoeFactoryStageController::ProductLine(ShoeFactoryStageController* self) {
    Vector3 start;
    Vector3 forward;
    if (SimplePath* path = self->productPath.Get()) path->GetPathStart(true, start, forward);
    // The start is worked out once and kept relative to productParent, so later products still
    // appear in the right place if that parent moves.
    const Vector3 local = self->productParent ? self->productParent->InverseTransformPoint(start) : start;
    for (;;) {
        if (self->spawnWaiting <= 0.0f) {
            ShoeFactoryProduct* product = self->SpawnProduct(local);
            if (product && product->mover && self->productPath) {
                Ref<ShoeFactoryStageController> stage(self);
                Ref<ShoeFactoryProduct> item(product);
                // Both the end and a kill of the move return the product, only while the stage and
                // the product still exist.
                auto back = [stage, item] {
                    if (ShoeFactoryStageController* live = stage.Get(); live && item) live->DespawnProduct(item.Get());
                };
                StageWalk::Run(product->mover.Get(), self->productPath.Get(),
                               StageWalk::Walk().Owner(self).Done(back).Killed(back));
            }
            self->spawnWaiting = self->spawnInterval;
        }
        co_await Engine::NextFrame{};
        // The countdown reads timeScale every frame, so a change also affects a wait in progress.
        // With spawnInterval 3, timeScale 2 and frames of 0.5 s, each frame takes off 1 and the
        // next product comes after three frames.
        self->spawnWaiting -= Engine::Time::deltaTime() * self->timeScale;
    }
}

void ShoeFactoryStageController::Update() {
    for (const Ref<ShoeFactoryWorker>& workerRef : workers()) {
        ShoeFactoryWorker* worker = workerRef.Get();
        if (!worker || worker->CurrentProduct) continue;
        // New products are appended, so the first match is the earliest spawned one in reach. The
        // check is per worker, so two workers may hold the same product at once.
        for (const Ref<ShoeFactoryProduct>& productRef : activeProducts) {
            ShoeFactoryProduct* product = productRef.Get();
            if (product && worker->InReach(*product) && product->CanBeWorkedBy(worker)) {
                worker->OnProductInRange(product);
                break;
            }
        }
    }
    Engine::Physics::Collider* machine = machineCol.Get();
    if (!machine) return;
    const Engine::Bounds bounds = machine->bounds();
    for (const Ref<ShoeFactoryProduct>& productRef : activeProducts) {
        ShoeFactoryProduct* product = productRef.Get();
        // Tests the product's position as a point, not its size. The recorded machine id keeps a
        // product from being coloured again on each frame it spends inside the bounds.
        if (product && product->CanBeWorkedBy(machine) && bounds.Contains(product->transform()->position())) {
            product->OnPassMachine(machine);
        }
    }
}

// Cycles through None, WalkIn, Talk, WalkOut and back to None. The assistant is fetched anew on
// each pass, and the routine ends once it is gone. Each case waits at least one frame before the
// loop turns, so a state that finishes at once cannot spin within a single frame.
Engine::Routine ShoeFactoryStageController::BossRoutine(ShoeFactoryStageController* self) {
    using State = ShoeFactoryAssistant::State;
    for (;;) {
        ShoeFactoryAssistant* assistant = self->assistant.Get();
        if (!assistant) co_return;
        switch (assistant->CurrentState) {
            case State::None: {
                auto pause = StageTime::Scaled(self->waitTimeRange.Rnd(), self);
                co_await pause;
                if (ShoeFactoryBoss* boss = self->boss.Get()) boss->AnimateIdle();
                assistant->CurrentState = State::WalkIn;
                co_await Engine::NextFrame{};
                break;
            }
            case State::WalkIn: {
                SimplePathMover* mover = assistant->mover.Get();
                // If a walk is already under way, no second one is started; the running walk's own
                // callback moves the state on.
                if (mover && !mover->isMoving() && self->assistantPath) {
                    Ref<ShoeFactoryAssistant> who(assistant);
                    auto arrived = [who] {
                        if (who) who->CurrentState = State::Talk;
                    };
                    // A killed walk counts as an arrival too; otherwise the wait below would hold
                    // the routine in WalkIn.
                    StageWalk::Run(mover, self->assistantPath.Get(), StageWalk::Walk().Owner(assistant).Done(arrived).Killed(arrived));
                }
                Ref<ShoeFactoryAssistant> who(assistant);
                // Also ends when the assistant disappears, so that the next pass can notice it and
                // stop.
                Engine::WaitUntil until1([who] { return !who || who->CurrentState != State::WalkIn; });
                co_await until1;
                co_await Engine::NextFrame{};
                break;
            }
            case State::Talk: {
                if (ShoeFactoryBoss* boss = self->boss.Get()) boss->AnimateTalk();
                assistant->AnimateTalk();
                const float T = self->talkTimeRange.Rnd();
                // T is the length of the talk and t the moment of the boss's emoji, at least 1
                // after the start and, for longer talks, at least 1 before the end. With T = 5, t
                // lies between 1 and 4; if t is 3, the waits are 3 and 2. With T = 1.5 the range
                // shrinks to 1, leaving waits of 1 and 0.5.
                const float t = Engine::Random::Range(1.0f, std::max(T - 1.0f, 1.0f));
                if (EmojiSpawner* spawner = self->assistantEmoji.Get()) spawner->Spawn(true);
                auto first = StageTime::Scaled(t, self);
                co_await first;
                if (EmojiSpawner* spawner = self->bossEmoji.Get()) spawner->Spawn(true);
                auto rest = StageTime::Scaled(T - t, self);
                co_await rest;
                // Fetched again because the assistant may have gone during the two waits.
                if (ShoeFactoryAssistant* live = self->assistant.Get()) live->CurrentState = State::WalkOut;
                co_await Engine::NextFrame{};
                break;
            }
            case State::WalkOut: {
                SimplePathMover* mover = assistant->mover.Get();
                if (mover && !mover->isMoving() && self->assistantPath) {
                    Ref<ShoeFactoryAssistant> who(assistant);
                    // Returning to None starts the cycle over with a new random pause, whether the
                    // walk finished or was killed.
                    auto away = [who] {
                        if (who) who->CurrentState = State::None;
                    };
                    StageWalk::Run(mover, self->assistantPath.Get(),
                                   StageWalk::Walk().Flipped().Owner(assistant).Done(away).Killed(away));
                    assistant->AnimateWalk();
                    if (ShoeFactoryBoss* boss = self->boss.Get()) boss->AnimateIdle();
                }
                Ref<ShoeFactoryAssistant> who(assistant);
                Engine::WaitUntil until2([who] { return !who || who->CurrentState != State::WalkOut; });
                co_await until2;
                co_await Engine::NextFrame{};
                break;
            }
        }
    }
}
