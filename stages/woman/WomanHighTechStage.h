#pragma once
// The high-tech presentation: the presenter presses her remote now and then, the screen fades
// from slide to slide on its own time scale (fades of 0.25 s, never scaled), the screen employee
// moves between work spots, the side employee walks his path, and the audience takes notes or
// reacts with bubbles. Every actor runs one loop that starts afresh whenever it is shown; the
// actors read the stage's timeScale through their StageController, which the stage hands them
// when it is created (the side employee too, so that his waits follow the room like the others').
#include <memory>
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "foundation/scene/Brisquel.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class WomanHighTechStageController;

class WomanHighTechMainCharacter : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Brisquel::RandomFloat talkInterval{3.0f, 6.0f};
    Engine::Ref<WomanHighTechStageController> StageController;

protected:
    void OnEnable() override;

private:
    static Engine::Routine Loop(WomanHighTechMainCharacter* self);
};

class WomanHighTechAudience : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    Brisquel::RandomFloat actionInterval{4.0f, 8.0f};
    std::vector<Engine::Ref<Engine::SceneObject>> penPaper;
    Engine::Ref<WomanHighTechStageController> StageController;

    void OnAnimStateExit(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo info, int layer);

protected:
    void OnEnable() override;
    void Start() override;

private:
    void ShowPenPaper(bool shown);
    static Engine::Routine Loop(WomanHighTechAudience* self);
};

class WomanHighTechScreen : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<Engine::Render::Sprite>> sprites;
    Tolvane::RangeFloat changeInterval{4.0f, 6.0f};
    Engine::Ref<Engine::Render::SpriteRenderer> sprite;
    float timeScale = 1.0f;

    static constexpr float kFadeSeconds = 0.25f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

protected:
    void OnEnable() override;

private:
    // A slide other than the one shown; none when the screen has no other.
    std::shared_ptr<Engine::Render::Sprite> NextSlide() const;
    static Engine::Routine Loop(WomanHighTechScreen* self);
};

struct ScreenProperty {
    Engine::Ref<Engine::Transform> destination;
    Engine::Ref<Engine::Transform> forward;
};

class WomanHighTechScreenEmployee : public StageActor {
public:
    Brisquel::RandomFloat workInterval{3.0f, 6.0f};
    Engine::Ref<Engine::Animation::Animator> animator;
    std::vector<ScreenProperty> screenProperties;
    // Index into screenProperties; -1 before the first spot.
    int currentScreenProperty = -1;
    Engine::Ref<WomanHighTechStageController> StageController;

protected:
    void OnEnable() override;

private:
    static Engine::Routine Loop(WomanHighTechScreenEmployee* self);
};

class WomanHighTechSideEmployee : public StageActor {
public:
    Engine::Ref<SimplePath> path;
    Brisquel::RandomFloat walkInterval{4.0f, 8.0f};
    Engine::Ref<WomanHighTechStageController> StageController;

    // The whole path once, backwards one time in two.
    void Move();

protected:
    void OnEnable() override;

private:
    static Engine::Routine Loop(WomanHighTechSideEmployee* self);
};

class WomanHighTechStageController : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<WomanHighTechAudience>> audiences;
    Engine::Ref<WomanHighTechScreenEmployee> screenEmployee;
    Engine::Ref<WomanHighTechMainCharacter> mainCharacter;
    Engine::Ref<WomanHighTechSideEmployee> sideEmployee;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

protected:
    void Awake() override;
};

class WomanHighTechAnimEvent : public Engine::Behaviour {
public:
    Engine::SceneEvent<> pressEvent;

    void PressEvent();
};
