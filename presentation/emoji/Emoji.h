#pragma once
// Emoji: one pooled picture bubble over a character.
//
// - Spawn(parent, position, rotation, ended): a copy of the PrefabResources bubble template
//   from the object pool at that pose under parent; its onDespawn holds only the handler that
//   first returns this copy to the pool and then runs `ended` (the action of this use, given its
//   owner: skipped once the owner is gone). Null (logged) without a template. The handler is made
//   once per copy and kept over its uses, so a spawn from the pool allocates nothing.
// - SpawnSetup(sprite, life): shows the picture, a new life of `life` seconds from 0, forgets the
//   cached room (the copy may have changed rooms) and applies scale and facing once.
// - Each frame: with D = min(animTime, life / 2), the animated root's scale follows animCurve over
//   the first D seconds, stays 1, and follows it backwards over the last D seconds; the bubble
//   faces its room camera's camera (else the main camera, else it keeps its turn); then the clock
//   advances by the frame time x timeScale and at the end of the life onDespawn runs.
// - ManualDespawn(): jumps to the start of the pop-out (never backwards). InstantDespawn(): ends
//   it now. onDespawn runs at most once per use, so ending a bubble twice never returns it to
//   the pool twice nor clears a later use's anchor.
#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Event.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/rooms/AbstractRoomObject.h"

class Emoji : public AbstractRoomObject<> {
public:
    Emoji() = default;
    Emoji(const Emoji& other);

    Engine::Ref<Engine::UI::Image> sr;
    Engine::Ref<Engine::Transform> animRoot;
    float animTime = 0.3f;
    Engine::AnimationCurve animCurve;
    float life = 0.0f;
    float livedTime = 0.0f;
    Engine::Event<> onDespawn;

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float value) { _timeScale = value; }

    // What a use runs when it ends: `run(owner, bubble)`, with the bubble of that use.
    struct EndAction {
        Engine::Ref<Engine::Object> owner;
        void (*run)(Engine::Object& owner, const Emoji* bubble) = nullptr;
    };

    static Emoji* Spawn(Engine::Transform* parent, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                        EndAction ended);
    void SpawnSetup(const std::optional<EmojiSprite>& sprite, float life);
    void ManualDespawn();
    void InstantDespawn() { RunDespawn(); }
    void FullScale();

    // Whether this use has ended (its onDespawn ran).
    bool despawned() const { return _despawned; }

protected:
    void Update() override;

private:
    void RunDespawn();
    void HandBack();
    void ApplyScale();
    void ApplyFacing();

    float _timeScale = 1.0f;
    bool _despawned = false;
    EndAction _ended;
    Engine::Ref<Engine::UI::Canvas> _canvas;
};
