#include "presentation/emoji/Emoji.h"

#include <algorithm>
#include <utility>

#include "foundation/logging/Logger.h"
#include "platform/core/Camera.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/PrefabResources.h"
#include "presentation/rooms/AbstractRoom.h"

ENGINE_REFLECT(Emoji) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(timeScale, SetTimeScale);
    ENGINE_METHOD(ManualDespawn);
    ENGINE_METHOD(InstantDespawn);
    ENGINE_METHOD(FullScale);
}

// The copy is a fresh bubble: the template's look, none of a use's state.
Emoji::Emoji(const Emoji& other)
    : AbstractRoomObject<>(other),
      sr(other.sr),
      animRoot(other.animRoot),
      animTime(other.animTime),
      animCurve(other.animCurve),
      _timeScale(other._timeScale) {}

Emoji* Emoji::Spawn(Engine::Transform* parent, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                    EndAction ended) {
    PrefabResources* resources = PrefabResources::Instance();
    Emoji* prefab = resources ? resources->EmojiTemplate() : nullptr;
    if (!prefab) {
        Logger::Error("Emoji", "No bubble template: nothing to show");
        return nullptr;
    }
    Emoji* e = Engine::Pool::Spawn(*prefab, position, rotation, parent);
    if (!e) return nullptr;
    e->_despawned = false;
    e->_ended = std::move(ended);
    // The hand-back handler of an earlier use stays when it is all the event holds; anything else
    // a use left on the event goes.
    constexpr const char* kHandBack = "despawn";
    const bool kept = e->onDespawn.Count() == 1 && e->onDespawn.Contains(Engine::Event<>::Handler(e, kHandBack, [] {}));
    if (!kept) {
        Engine::Ref<Emoji> self(e);
        e->onDespawn.Clear();
        e->onDespawn.Add(e, kHandBack, [self] {
            if (Emoji* live = self.Get()) live->HandBack();
        });
    }
    return e;
}

// Back to the pool, then the action of the use that ended (taken first: the pool may hand the
// copy out again before it returns).
void Emoji::HandBack() {
    const EndAction ended = std::exchange(_ended, EndAction{});
    Engine::Pool::Despawn(this);
    if (ended.run) {
        if (Engine::Object* owner = ended.owner.Get()) ended.run(*owner, this);
    }
}

void Emoji::SpawnSetup(const std::optional<EmojiSprite>& sprite, float lifeSeconds) {
    if (Engine::UI::Image* image = sr.Get()) image->SetSprite(sprite.value_or(std::string()));
    life = lifeSeconds;
    livedTime = 0.0f;
    ResetRoom();
    ApplyScale();
    ApplyFacing();
}

void Emoji::ManualDespawn() { livedTime = std::max(livedTime, life - std::min(animTime, life * 0.5f)); }

void Emoji::FullScale() {
    if (Engine::Transform* root = animRoot.Get()) root->SetLocalScale(Engine::Vector3::one());
}

void Emoji::RunDespawn() {
    if (_despawned) return;
    _despawned = true;
    onDespawn.Invoke();
}

void Emoji::ApplyScale() {
    Engine::Transform* root = animRoot.Get();
    if (!root) return;
    const float d = std::min(animTime, life * 0.5f);
    float scale = 1.0f;
    if (livedTime < d) {
        scale = animCurve.Evaluate(livedTime / d);
    } else if (livedTime > life - d) {
        scale = animCurve.Evaluate((life - livedTime) / d);
    }
    root->SetLocalScale({scale, scale, scale});
}

void Emoji::ApplyFacing() {
    Engine::Camera* camera = nullptr;
    if (AbstractRoom* room = Room()) {
        if (RoomCamera* rig = room->roomCamera()) camera = rig->cam();
    }
    if (!camera) camera = Engine::Camera::main();
    if (!camera) return;
    // A bubble drawn as a world-space canvas is seen through the camera it faces.
    if (!_canvas) _canvas = GetComponentInChildren<Engine::UI::Canvas>(true);
    if (Engine::UI::Canvas* canvas = _canvas.Get(); canvas && canvas->worldCamera() != camera) canvas->SetWorldCamera(camera);
    const Engine::Vector3 forward = camera->transform()->rotation() * Engine::Vector3::forward();
    transform()->SetRotation(Engine::Quaternion::LookRotation(forward));
}

void Emoji::Update() {
    if (_despawned) return;
    ApplyScale();
    ApplyFacing();
    livedTime += Engine::Time::deltaTime() * _timeScale;
    if (livedTime >= life) RunDespawn();
}
