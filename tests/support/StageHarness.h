#pragma once
// StageHarness: the fixture of the stage tests, on EngineFixture.
//
//   class KitchenTest : public TestSupport::StageHarness {};
//   TEST_F(KitchenTest, Something) {
//       AspectRoom* room = MakeAspectRoom();                  // a room with a speed-up listener
//       auto* stage = MakeObjectWith<MyStage>("Stage", room->sceneObject());
//       BindTimeScale(stage);                                  // listener -> stage.timeScale
//       SetRoomSpeed(2.0);                                     // CombinedSpeed = 2
//       ASSERT_TRUE(RunUntil([&] { return ...; }, 10.0));
//   }
//
// - MakeAspectRoom: an AspectRoom whose "CombinedSpeed" follows a node the harness owns
//   (SetRoomSpeed), with a RoomSpeedUpListener below it (Listener()), active and shown.
//   MakeLivingHolder: a plain active holder for stages that live outside an aspect room.
// - HideRoom / ShowRoom: the room's object off and on, as the room controller does.
// - Environment(template): instantiates an environment template under the room (as the room does
//   when its visual level is set); ReplaceEnvironment destroys the current one at once first.
// - RunUntil(predicate, maxSeconds): steps frames until the predicate holds (true) or the time
//   is up (false); the predicate is also asked before the first frame.
// - ForceDraws(units): the next unit draws of Engine::Random (see Random.h).
// - FireStateEnter / FireStateUpdate (animator, state name, layer): the state listeners on the
//   animator's object are told as the animator's state tellers would; FireClipEvent(animator,
//   name) raises a clip event by name.
// - Probes: SpawnedCopies(name) counts live copies handed out by the pool whose name is `name`;
//   EnteredStates(animator) records the states entered from the call on (through a state-enter
//   listener added for the probe); particles, animators and movers are read directly.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "components/animation/AnimationStateListeners.h"
#include "economy/parameters/Parameter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/emoji/PrefabResources.h"
#include "platform/assets/Resources.h"
#include "platform/ui/Image.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "tests/support/EngineFixture.h"

namespace TestSupport {

// An aspect room whose speed node is the harness's, not a world's.
class HarnessAspectRoom : public AspectRoom {
public:
    Vesk::ParameterPtr speedNode;
    Vesk::ParameterPtr GetDataSpeedMultParameter() override { return speedNode; }
};

class StageHarness : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        UseTestEmoji();
    }
    void TearDown() override {
        if (bubbleHook_) Engine::FrameLoop::RemovePhaseHook(bubbleHook_);
        bubbleHook_ = 0;
        watched_.clear();
        enteredStates_.clear();
        EngineFixture::TearDown();
    }

    AspectRoom* MakeAspectRoom(const std::string& name = "Room", ::AspectType type = ::AspectType::Career) {
        auto* room = MakeObjectWith<HarnessAspectRoom>(name);
        room->aspectType = type;
        speedNode_ = std::make_shared<Vesk::Parameter>("HarnessSpeed", 1.0);
        room->speedNode = speedNode_;
        room->ResetSpeedMultParameter();
        room_ = Engine::Ref<HarnessAspectRoom>(room);
        listener_ = Engine::Ref<RoomSpeedUpListener>(MakeObjectWith<RoomSpeedUpListener>("SpeedUp", room->sceneObject()));
        return room;
    }

    Engine::SceneObject* MakeLivingHolder(const std::string& name = "Living") { return MakeObject(name); }

    AspectRoom* Room() { return room_.Get(); }
    RoomSpeedUpListener* Listener() { return listener_.Get(); }

    // CombinedSpeed (and through it AnimSpeed and the listener) becomes s at once.
    void SetRoomSpeed(double s) {
        ASSERT_TRUE(room_) << "SetRoomSpeed needs MakeAspectRoom";
        speedNode_->SetValue(Vesk::SecuredDouble(s));
        room_->OnSpeedMultParamChanged();
    }

    // The listener's speed-changed event writes the component's "timeScale" property.
    template <class T>
    void BindTimeScale(T* component) {
        ASSERT_TRUE(listener_) << "BindTimeScale needs MakeAspectRoom";
        listener_->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(component), "timeScale");
        // A listener enabled before the binding told nobody: tell the new target now.
        listener_->UpdateSpeed(true);
    }

    void HideRoom() {
        if (room_) room_->sceneObject()->SetActive(false);
    }
    void ShowRoom() {
        if (room_) room_->sceneObject()->SetActive(true);
    }

    Engine::SceneObject* Environment(const Engine::SceneObject& environmentTemplate) {
        Engine::Transform* parent = room_ ? room_->transform() : nullptr;
        Engine::SceneObject* copy = Engine::Object::Instantiate(environmentTemplate, parent);
        environment_ = Engine::Ref<Engine::SceneObject>(copy);
        return copy;
    }
    Engine::SceneObject* ReplaceEnvironment(const Engine::SceneObject& environmentTemplate) {
        if (Engine::SceneObject* old = environment_.Get()) Engine::Object::DestroyImmediate(old);
        return Environment(environmentTemplate);
    }
    Engine::SceneObject* CurrentEnvironment() { return environment_.Get(); }

    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds, double delta = kFrame) {
        if (predicate()) return true;
        for (double t = 0.0; t < maxSeconds; t += delta) {
            Step(delta);
            if (predicate()) return true;
        }
        return false;
    }

    // An animator on `object` with a controller of the given parameters (names with their types)
    // and `layers` layers, each with the states given (the first is the default). The harness
    // owns the controller.
    struct Param {
        std::string name;
        Engine::Animation::AnimatorControllerParameterType type = Engine::Animation::AnimatorControllerParameterType::Float;
    };
    Engine::Animation::Animator* MakeAnimator(Engine::SceneObject* object, const std::vector<Param>& params,
                                              int layers = 1, const std::vector<std::string>& states = {"Idle"}) {
        auto controller = std::make_unique<Engine::Animation::RuntimeAnimatorController>();
        for (const Param& param : params) {
            Engine::Animation::AnimatorControllerParameter p;
            p.name = param.name;
            p.type = param.type;
            controller->parameters.push_back(p);
        }
        for (int i = 0; i < layers; ++i) {
            Engine::Animation::AnimatorControllerLayer layer;
            layer.name = i == 0 ? "Base" : "Layer " + std::to_string(i);
            layer.defaultWeight = i == 0 ? 1.0f : 0.0f;
            for (const std::string& state : states) {
                Engine::Animation::AnimatorState s;
                s.name = state;
                layer.states.push_back(s);
            }
            controller->layers.push_back(layer);
        }
        auto* animator = object->AddComponent<Engine::Animation::Animator>();
        animator->SetRuntimeAnimatorController(controller.get());
        controllers_.push_back(std::move(controller));
        return animator;
    }
    static Param Float(std::string name) { return {std::move(name), Engine::Animation::AnimatorControllerParameterType::Float}; }
    static Param Bool(std::string name) { return {std::move(name), Engine::Animation::AnimatorControllerParameterType::Bool}; }
    static Param Trigger(std::string name) { return {std::move(name), Engine::Animation::AnimatorControllerParameterType::Trigger}; }

    // A path of world points under `parent` (the path's object at the origin of its parent).
    SimplePath* MakePath(const std::string& name, std::vector<Engine::Vector3> points,
                         Engine::SceneObject* parent = nullptr) {
        auto* path = MakeObjectWith<SimplePath>(name, parent);
        path->path.points = std::move(points);
        return path;
    }
    // Mover probes: where it stands and whether it moves (paused moves count as moving).
    static Engine::Vector3 MoverPosition(const SimplePathMover* mover) { return mover->transform()->position(); }
    static bool MoverMoving(const SimplePathMover* mover) { return mover && mover->isMoving(); }

    // Bubble log: every bubble a watched spawner shows, seen at the end of each frame's updates (a
    // new bubble object or a bubble whose life started again). The category is the name of the
    // EmojiManager property whose pictures hold the bubble's picture, positive when it is among
    // that category's positive ones.
    // Resources from the document folder: an EmojiManager whose categories have pictures of their
    // own ("<category>+<n>", "<category>-<n>"), and the bubble template. Content tests point the
    // resources at the content folder instead and build the template with the content's builder.
    void UseTestEmoji() {
        const std::string root = Documents().Path().string();
        std::ofstream(root + "/EmojiManager.json") << R"({"type": "EmojiManager", "fields": {
            "default": {"positive": ["default+0", "default+1"], "negative": ["default-0"]},
            "talk": {"positive": ["talk+0", "talk+1"], "negative": ["talk-0"]},
            "learning": {"positive": ["learning+0"], "negative": ["learning-0"]},
            "eat": {"positive": ["eat+0"], "negative": ["eat-0"]},
            "CEOTalk": {"positive": ["ceo+0"], "negative": ["ceo-0"]}}})";
        std::ofstream(root + "/PrefabResources.json")
            << R"({"type": "PrefabResources", "fields": {"emojiPrefab": "Emoji Bubble"}})";
        Engine::Resources::SetRoot(root);
        Engine::SceneObject* bubble = MakeTemplate("Emoji Bubble");
        auto* emoji = bubble->AddComponent<Emoji>();
        Engine::SceneObject* anim = Engine::SceneObject::Create("Anim", bubble->transform());
        emoji->animRoot = anim->transform();
        emoji->sr = anim->AddComponent<Engine::UI::Image>();
        if (PrefabResources* prefabs = PrefabResources::Instance()) prefabs->SetEmojiTemplate(emoji);
    }
    // A bubble anchor of `category` (an EmojiManager property name: "Talk", "Eat", "Learning").
    EmojiSpawner* MakeSpawner(const std::string& name, Engine::SceneObject* parent, const std::string& category,
                              float lifespan = 1.0f, bool watch = true) {
        auto* spawner = MakeObjectWith<EmojiSpawner>(name, parent);
        spawner->category.name = category;
        spawner->lifespan = lifespan;
        if (watch) WatchBubbles(spawner, name);
        return spawner;
    }

    struct Bubble {
        std::string spawner;
        std::string category;
        bool positive = false;
        float time = 0.0f;
        std::string sprite;
    };
    void WatchBubbles(EmojiSpawner* spawner, const std::string& label) {
        watched_.push_back(Watched{Engine::Ref<EmojiSpawner>(spawner), label, {}, 0.0f});
        if (!bubbleHook_) {
            bubbleHook_ = Engine::FrameLoop::AddPhaseHook(Engine::FramePhase::LateUpdate, "StageHarness.Bubbles",
                                                          [this] { PollBubbles(); });
        }
    }
    const std::vector<Bubble>& Bubbles() const { return bubbles_; }
    std::vector<Bubble> BubblesOf(const std::string& label) const {
        std::vector<Bubble> of;
        for (const Bubble& b : bubbles_) {
            if (b.spawner == label) of.push_back(b);
        }
        return of;
    }
    void ClearBubbles() { bubbles_.clear(); }

    void ForceDraws(const std::vector<float>& units) { Engine::Random::ForceDrawsForTests(units); }

    static Engine::Animation::AnimatorStateInfo StateNamed(std::string_view state) {
        Engine::Animation::AnimatorStateInfo info;
        info.shortNameHash = Engine::Animation::Animator::StringToHash(state);
        info.fullPathHash = info.shortNameHash;
        return info;
    }
    void FireStateEnter(Engine::Animation::Animator* animator, std::string_view state, int layer = 0) {
        for (auto* listener : animator->GetComponents<Tolvane::AnimationStateEnterListener>())
            listener->Listen(animator, StateNamed(state), layer);
    }
    void FireStateUpdate(Engine::Animation::Animator* animator, std::string_view state, int layer = 0) {
        for (auto* listener : animator->GetComponents<Tolvane::AnimationStateUpdateListener>())
            listener->Listen(animator, StateNamed(state), layer);
    }
    void FireClipEvent(Engine::Animation::Animator* animator, std::string_view name) {
        animator->RaiseClipEvent(name);
    }

    // Live copies handed out by the pool from a template named `name` (a copy is named
    // "<name> (Clone)").
    int SpawnedCopies(const std::string& name) {
        int count = 0;
        for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
            for (Engine::SceneObject* root : Engine::SceneManager::GetSceneAt(i)->GetRootObjects())
                CountSpawned(root, name, count);
        }
        return count;
    }

    // The names (hashes) of the states the animator enters from now on.
    const std::vector<int>& EnteredStates(Engine::Animation::Animator* animator) {
        auto& record = enteredStates_[animator->GetInstanceID()];
        if (!record) {
            record = std::make_shared<std::vector<int>>();
            auto* listener = animator->sceneObject()->AddComponent<Tolvane::AnimationStateEnterListener>();
            std::weak_ptr<std::vector<int>> weak = record;
            listener->onEvent.AddListener(listener, "StageHarness.EnteredStates",
                                          [weak](Engine::Animation::Animator*, Engine::Animation::AnimatorStateInfo info,
                                                 int) {
                                              if (auto live = weak.lock()) live->push_back(info.shortNameHash);
                                          });
        }
        return *record;
    }
    static bool Entered(const std::vector<int>& states, std::string_view state) {
        const int hash = Engine::Animation::Animator::StringToHash(state);
        for (int h : states) {
            if (h == hash) return true;
        }
        return false;
    }

private:
    struct Watched {
        Engine::Ref<EmojiSpawner> spawner;
        std::string label;
        Engine::Ref<Emoji> last;
        float lastLived = 0.0f;
    };

    void PollBubbles() {
        for (Watched& w : watched_) {
            EmojiSpawner* spawner = w.spawner.Get();
            Emoji* current = spawner ? spawner->CurrentEmoji.Get() : nullptr;
            if (!current || current->despawned()) {
                w.last = nullptr;
                continue;
            }
            const bool fresh = w.last.Get() != current || current->livedTime < w.lastLived;
            w.last = Engine::Ref<Emoji>(current);
            w.lastLived = current->livedTime;
            if (!fresh) continue;
            Bubble bubble;
            bubble.spawner = w.label;
            bubble.time = Engine::Time::time();
            if (current->sr) bubble.sprite = current->sr->sprite();
            if (EmojiManager* manager = EmojiManager::Instance()) {
                auto categories = manager->Categories();
                // The spawner's own category first: categories may share pictures.
                std::stable_partition(categories.begin(), categories.end(), [spawner](const auto& entry) {
                    return entry.second == spawner->category.Value();
                });
                for (const auto& [name, category] : categories) {
                    const auto& pos = category->positive;
                    const auto& neg = category->negative;
                    if (std::find(pos.begin(), pos.end(), bubble.sprite) != pos.end()) {
                        bubble.category = name;
                        bubble.positive = true;
                        break;
                    }
                    if (std::find(neg.begin(), neg.end(), bubble.sprite) != neg.end()) {
                        bubble.category = name;
                        bubble.positive = false;
                        break;
                    }
                }
            }
            bubbles_.push_back(bubble);
        }
    }

    static void CountSpawned(Engine::SceneObject* object, const std::string& name, int& count) {
        if ((object->name() == name || object->name() == name + " (Clone)") && Engine::Pool::IsSpawned(object)) ++count;
        Engine::Transform* transform = object->transform();
        for (int i = 0; i < transform->childCount(); ++i) CountSpawned(transform->GetChild(i)->sceneObject(), name, count);
    }

    std::shared_ptr<Vesk::Parameter> speedNode_;
    Engine::Ref<HarnessAspectRoom> room_;
    Engine::Ref<RoomSpeedUpListener> listener_;
    Engine::Ref<Engine::SceneObject> environment_;
    std::map<Engine::InstanceId, std::shared_ptr<std::vector<int>>> enteredStates_;
    std::vector<std::unique_ptr<Engine::Animation::RuntimeAnimatorController>> controllers_;
    std::vector<Watched> watched_;
    std::vector<Bubble> bubbles_;
    std::uint64_t bubbleHook_ = 0;
};

}  // namespace TestSupport
