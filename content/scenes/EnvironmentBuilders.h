#pragma once
// The room templates of both worlds, built from the worlds' RoomResources assets and registered
// under the names those assets use (RoomTemplates):
// - per aspect, environment 0 (the first scene: a bare flat with a mat, a desk at home, a sofa
//   with a phone) and one placeholder stage per
//   visual-evolving generator, in the aspect's order: the generator's name on a platform, two
//   actors walking a ping-pong path and talking in bubbles, a "New!" banner, a camera pose and
//   pivot, and a speed-up listener that hurries the walkers and the talk with the room;
// - per aspect, one generator visual per generator (a small prop with a camera pose);
// - per living environment, its furniture: one object per item, a default object per group,
//   appearance pops, and the camera turn on the sofa and the TV.
// Every actor is placed through PlaceActor, the one place where an actor's figure is made.
// Also the emoji bubble template (PrefabResources) and the generator visuals' holder of an aspect
// room. The stage scenes replace a placeholder by registering their own template under its name.
#include <memory>
#include <string>

#include "economy/items/AspectType.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

class AspectRoom;
namespace Engine::Render {
class Mesh;
}

namespace EnvironmentBuilders {

// What kind of figure an actor is (both worlds' placeholders use these).
enum class ActorRole { Visitor, Partner };

// The unit cube every box prop of the rooms and stages is drawn with (its size is the box's scale).
std::shared_ptr<Engine::Render::Mesh> UnitCube();

// An illustration of content/resources/Art ("Scenes/HealthStart") standing in the scene at `at`
// (the picture's centre), `size` units across and high; the desktop back end rasterises it once
// per size. Headless it is a sprite renderer of that size without pixels.
Engine::SceneObject* Picture(const std::string& name, Engine::Transform* parent, Engine::Vector3 at,
                             Engine::Vector2 size, const std::string& art);

// An actor's figure at `at` below `parent` (a body and a head in `color`), returned as the object
// that moves; later builders may dress it.
Engine::SceneObject* PlaceActor(Engine::Transform* parent, const std::string& name, Engine::Vector3 at,
                                const Engine::Color& color, ActorRole role);

// Every room template of the man and woman worlds under `holder` (an inactive object).
void BuildRoomTemplates(Engine::Transform* holder);

// The bubble template under `holder`, handed to PrefabResources.
void BuildEmojiTemplate(Engine::Transform* holder);

// The holder of the room's generator visuals (the selected one shows).
void AddGeneratorVisualHolder(AspectRoom* room);

}  // namespace EnvironmentBuilders
