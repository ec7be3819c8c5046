#pragma once
// The penthouse: the woman moves between five pastimes, the television and a book on the sofa,
// drawing, the piano and the telescope elsewhere in the room. Every activityInterval (scaled on
// the stage) a pastime is drawn among those the owned furniture allows (an entry of
// stateProperties needs one of its items at level 1 or more; no entry, always open); drawing the
// one she does stops her bubbles and starts a new interval. The walks: between two sofa
// pastimes and between two others a straight walk (the others' places are read from tvGroup's
// paths), else along the seat group's path of the non-sofa pastime, backwards when she goes back
// to the sofa.
//
// The current pastime and its bubble loop belong to the instance (a rebuilt environment starts
// from Book, as a fresh game does). A missing path or seat is a scene error: the info line "???"
// and she stays at her pastime, with a new interval.
#include <vector>

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "foundation/scene/Brisquel.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

class PenthouseMainCharacter : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::SceneObject> brush;
    Engine::Ref<Engine::SceneObject> remote;
    Engine::Ref<Engine::SceneObject> book;

    void Walk();
    void Piano();
    void TV();
    void Telescope();
    void Draw();
    void Book();

private:
    void Set(const char* name, bool value);
};

class PenthouseMainCharacterController : public Engine::Behaviour {
public:
    enum class State { TV = 0, Book = 1, Draw = 2, Piano = 3, Telescope = 4 };

    struct StateProperties {
        State state = State::TV;
        std::vector<Engine::Ref<LivingItem>> data;
    };
    struct PathGroup {
        Engine::Ref<Engine::Transform> point;
        Engine::Ref<SimplePath> drawPath;
        Engine::Ref<SimplePath> telescopePath;
        Engine::Ref<SimplePath> pianoPath;
    };

    Engine::Ref<PenthouseMainCharacter> mainCharacter;
    Engine::Ref<SimplePathMover> mover;
    std::vector<StateProperties> stateProperties;
    Brisquel::RandomFloat activityInterval{5.0f, 10.0f};
    PathGroup tvGroup;
    PathGroup bookGroup;
    Engine::Ref<EmojiAutoSpawner> tvEmoji;
    Engine::Ref<EmojiAutoSpawner> drawEmoji;
    Engine::Ref<EmojiAutoSpawner> telescopeEmoji;
    Engine::Ref<EmojiAutoSpawner> bookEmoji;
    Engine::Ref<EmojiAutoSpawner> pianoEmoji;
    State state = State::TV;
    float timeScale = 1.0f;
    Brisquel::RoutineTracker activity;
    State CurrentState = State::Book;
    Engine::Ref<EmojiAutoSpawner> autoSpawner;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    static bool IsSofa(State s) { return s == State::TV || s == State::Book; }
    bool IsStateAvailable(State s) const;
    void RandomActivity();
    void Activity() { GoDoActivity(state); }
    void Activity(State s);
    void GoDoActivity(State s);
    const PathGroup* GetGroup(State s) const;
    static SimplePath* GetPath(State s, const PathGroup& group);
    void SetPosition(SimplePath* path);
    void SetPosition(Engine::Transform* target);

protected:
    void Start() override;
    void OnEnable() override;

private:
    bool DrawAvailable(State& drawn) const;
    void StopBubbles();
    // Starts the walk to `s`; false (and "???") when the scene lacks its path or seat.
    bool WalkTo(State s);
    void StartMainLoop();
    static Engine::Routine MainRoutine(PenthouseMainCharacterController* self);
};
