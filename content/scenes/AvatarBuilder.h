#pragma once
// The avatar as seen from the side, and the media its appearance resources name.
//
// The avatar is an illustrated figure drawn in parts: each part is a flat quad on a bone whose mesh
// names its picture in content/resources/Art/Avatar, and the painter draws that picture tinted by
// the part's material (the skin, the hair colour, the clothes; white keeps the picture's colours).
//
// BuildMedia(templates) makes, under an inactive holder, the templates both worlds' appearance
// resources name and registers them in AvatarMedia: the skin materials ("<World>/Skin/White",
// "<World>/Skin/Black"), one face per mood ("<World>/Face/<State>": the skin-coloured head with
// the eyes, brows and mouth of that mood over it), the hairs ("<World>/Hair/Progress1..3", the
// styles, "Vip1", "Vip2": one picture per style in a colour that follows the skin colour, with
// skin-coloured ears) and the accessory sets ("Avatar/Accessory/Glasses", "Necklace", "Watch").
//
// Build(parent, room, world, at) makes the avatar standing at `at` (feet) under `parent`:
// - the model's body, one skinned mesh with sub-mesh 0 the skin and sub-mesh 1 the clothes and a
//   "thin" blend shape, PlayerAvatar on the root; it is not drawn: AvatarPaint copies its two
//   materials onto the parts;
// - the bones: "Armature" with "Torso" (the clothes: a shirt or a dress), "Neck", "Head" (with
//   the "Hair" and "Face" anchors, "Ear.L", "Ear.R"), "Arm.L", "Arm.R" turning at the shoulders
//   (sleeves and hands, "Wrist.L", "Wrist.R"), "Leg.L", "Leg.R" turning at the hips (trousers or
//   bare legs, shoes): the names AccessoryConfig and the stage clips use;
// - the clothes pack: one material per usage id of the world's clothes items of that room, and
//   the blank id for the default clothes (the fallback).
// AddWorkoutClothes adds the Health rooms' workout gear (a headband whose colour follows the
// workout progress, a dumbbell in the right hand at the top); AddHologram a two-dress hologram
// beside it.
#include <string>

#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "presentation/rooms/RoomType.h"

class PlayerAvatar;
class GlitchingHologramControl;
class WorkoutClothesSwitcher;

namespace AvatarBuilder {

enum class Figure { Man, Woman };

void BuildMedia(Engine::Transform* templates);
// "Man" or "Woman": the resources folder of the world.
std::string WorldName(Figure figure);

PlayerAvatar* Build(Engine::Transform* parent, RoomType room, Figure figure, const Engine::Vector3& at);
// The avatar of an environment template of `room`: standing on the floor left of the middle, in
// front of the stage pads; a Health environment adds the workout gear, `hologram` the dresses.
PlayerAvatar* PlaceInEnvironment(Engine::Transform* environment, RoomType room, Figure figure, bool hologram = false);
WorkoutClothesSwitcher* AddWorkoutClothes(PlayerAvatar* avatar);
GlitchingHologramControl* AddHologram(PlayerAvatar* avatar);

// The colour of a clothes item, by its place in its room's list.
Engine::Color ClothesColour(RoomType room, std::size_t index);

}  // namespace AvatarBuilder
