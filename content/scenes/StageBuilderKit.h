#pragma once
// The pieces every stage builder puts its rooms together from: props (boxes), actors and the
// player's figure, paths, locators, emoji bubbles, animators, movers that follow the room's speed
// and the environment's root. One kit, so that the stage rooms look and behave alike and a new
// stage group writes only what is its own.
//
// The stages are seen from the side: they walk along x, z only orders the drawing (smaller in
// front), and the floor's top is at kFloor. Everything here only builds objects; nothing binds
// behind the caller's back except where a listener is passed in.
#include <string>
#include <vector>

#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"
#include "presentation/rooms/RoomType.h"
#include "presentation/speedup/RoomSpeedUpListener.h"

namespace Engine::Animation {
class Animator;
}
namespace Engine::Render {
class ParticleSystem;
}
class EmojiSpawner;
class InteractiveTapTarget;
class SimplePath;
class SimplePathMover;

namespace StageKit {

// A builder says `using namespace StageKit;` and has, with the kit, the scene words it speaks in.
using Engine::Color;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

// The rooms' side view: 13 units across, the floor's top at -5.
inline constexpr float kFloor = -5.0f;
inline const Engine::Color kWood{0.55f, 0.4f, 0.26f, 1.0f};
inline const Engine::Color kMetal{0.55f, 0.58f, 0.62f, 1.0f};
inline const Engine::Color kDark{0.2f, 0.22f, 0.26f, 1.0f};
inline const Engine::Color kWhite{0.95f, 0.95f, 0.95f, 1.0f};

// A plain material of one colour (each box gets its own, so that a stage may recolour one).
Engine::Render::MaterialPtr Paint(const Engine::Color& color);

// An empty object under `parent` at local `at`.
Engine::SceneObject* Child(const std::string& name, Engine::Transform* parent, Engine::Vector3 at = Engine::Vector3::zero());

// A prop: a box of `size` centred on `at`.
Engine::Render::MeshRenderer* Box(const std::string& name, Engine::Transform* parent, Engine::Vector3 at, Engine::Vector3 size,
                                  const Engine::Color& color);

// A named point the stage's scripts walk to, hold things at or look at.
Engine::Transform* Locator(const std::string& name, Engine::Transform* parent, Engine::Vector3 at);

// A path through `points`, in `parent`'s space, labelled with its name.
SimplePath* Path(const std::string& name, Engine::Transform* parent, std::vector<Engine::Vector3> points);

// An emoji bubble anchor at `at` under `parent`, or over an actor's head at `height`.
EmojiSpawner* Bubble(Engine::Transform* parent, Engine::Vector3 at, const std::string& category, float lifespan = 1.6f);
EmojiSpawner* Bubble(Engine::SceneObject* actor, const std::string& category, float height, float lifespan = 1.6f);

// An animator playing the controller "Stages/<controller>"; its speed follows `speed` when given.
Engine::Animation::Animator* Animate(Engine::SceneObject* actor, const std::string& controller, RoomSpeedUpListener* speed = nullptr);

// A path mover whose tweens follow the room's speed through `speed` (a pool template passes a
// listener of its own, as it finds its room only once spawned; nullptr leaves it unbound).
SimplePathMover* Mover(Engine::SceneObject* actor, RoomSpeedUpListener* speed, float moveSpeed);

// An actor of the stage (a body and a head), and one that walks with a mover as above.
Engine::SceneObject* Actor(Engine::Transform* parent, const std::string& name, Engine::Vector3 at, const Engine::Color& color,
                           EnvironmentBuilders::ActorRole role = EnvironmentBuilders::ActorRole::Visitor);
Engine::SceneObject* Walker(Engine::Transform* parent, const std::string& name, Engine::Vector3 at, const Engine::Color& color,
                            RoomSpeedUpListener* speed, float moveSpeed,
                            EnvironmentBuilders::ActorRole role = EnvironmentBuilders::ActorRole::Visitor);

// The player's figure: the world's avatar template placed in the environment, feet at `at`.
Engine::SceneObject* Player(Engine::Transform* env, RoomType room, AvatarBuilder::Figure figure, Engine::Vector3 at);

// A short burst, played by the stage when its moment comes.
Engine::Render::ParticleSystem* Effect(const std::string& name, Engine::Transform* parent, Engine::Vector3 at);

// A tap target over a box of the object (its collider has the box's bounds).
InteractiveTapTarget* TapTarget(Engine::SceneObject* object, Engine::Vector3 center, Engine::Vector3 size);

// The room's speed drives `property` of `target` (a reflected float).
void BindScale(RoomSpeedUpListener* speed, Engine::Object* target, const char* property = "timeScale");

// The environment's root: the environment marker, a floor, a back wall, the new-stage banner,
// the room's speed-up listener (the caller binds what follows it) and the camera pivot.
struct Env {
    Engine::SceneObject* root = nullptr;
    RoomSpeedUpListener* speed = nullptr;
};
Env Environment(Engine::Transform* holder, const std::string& name, const Engine::Color& ground, const Engine::Color& backdrop);
// The same with a floor of the wall's colour, darker.
Env Environment(Engine::Transform* holder, const std::string& name, const Engine::Color& wall);

}  // namespace StageKit
