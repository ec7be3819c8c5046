#pragma once
// The avatar as seen from the side, and the media its appearance resources name.
//
// BuildMedia(templates) makes, under an inactive holder, the templates both worlds' appearance
// resources name and registers them in AvatarMedia: the skin materials ("<World>/Skin/White",
// "<World>/Skin/Black"), one face per mood ("<World>/Face/<State>": a skin-coloured face with eyes
// and a mouth of that mood), the hairs ("<World>/Hair/Progress1..3", the styles, "Vip1", "Vip2":
// a hair piece whose colour follows the skin colour, with skin-coloured ears) and the accessory
// sets ("Avatar/Accessory/Glasses", "Necklace", "Watch").
//
// Build(parent, room, world, at) makes the avatar standing at `at` (feet) under `parent`:
// - the body, one skinned mesh with sub-mesh 0 the skin (neck, hands) and sub-mesh 1 the clothes
//   (torso, sleeves, legs) and a "thin" blend shape; PlayerAvatar on the root;
// - the bones: "Armature" with "Neck", "Head" (with the "Hair" and "Face" anchors, "Ear.L",
//   "Ear.R"), "Wrist.L", "Wrist.R": the names AccessoryConfig gives;
// - the clothes pack: one material per usage id of the world's clothes items of that room, and
//   the blank id for the default clothes (the fallback).
// AddWorkoutClothes adds the Health rooms' workout gear (a headband and wristbands that change
// with the workout progress, a dumbbell at the top); AddHologram a two-dress hologram beside it.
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
