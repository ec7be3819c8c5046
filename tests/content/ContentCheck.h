#pragma once
// ContentCheck: the rules that authored data assets must keep, checked on loaded assets.
//
// LoadAll(root) loads every JSON file below the resources root by its resource name and returns
// the error lines the loading wrote (broken references, malformed or unknown fields).
// The rule checks return one text per broken rule (empty when the content is sound):
// - a world: its parts are present (three aspects, booster manager, power-up manager, living life
//   with at least one environment); every record key (aspect, generator, booster, living life,
//   environment, item and power-up identifiers) is a lower-case 8-4-4-4-12 GUID, unique within
//   the world's file; generators have c1 > 0; boosters have maxLevel >= 1 and a target;
//   every selector names a node of the world's graph; the cost power-up's defaultFactor is 0; a
//   plain (non-evaluator) node is the target of at most one power-up.
// - the catalogue: the ids the code names exist; subscription products carry no timed bonus
//   (time travel, x10 or x50 gold), which would be granted again at every store start; the
//   subscription handler's product is a subscription and its counters have intervals above 0
//   and a reward provider.
// - the offers: each world's offer sells a catalogue product, offer keys are distinct across the
//   worlds, and trigger targets are offer triggers.
// - the VIP configuration: a remind interval above 0.
// - the appearance of a world: White and Black skins, faces and progress hairs; a hair, an
//   accessory and one clothes manager per room (Health, Career, Social, Living), each holding
//   items of its one kind (clothes of its one room) with at least one default item; their
//   identifiers are record keys of the world's file as above.
// - room templates (once the scene builders registered them): a world names its RoomResources; its
//   environment list has an entry per aspect with a template for level 0 and one per visual-evolving
//   generator, and a template per living environment, every name registered; in those templates
//   every SimplePath has two distinct positions and every SimplePathMover a moveSpeed above 0.
// - texts: every text key an item of a world names (names, short names, aspect texts,
//   environment titles, "Customization/<GUID>" for each customisation item) is in the key list of
//   the localisation.
#include <filesystem>
#include <string>
#include <vector>

class Inventory;
class Keys;
class Universe;
class VIPConfig;
namespace Vesk {
class World;
}

namespace ContentCheck {

std::vector<std::string> LoadAll(const std::filesystem::path& root);
std::vector<std::string> CheckWorld(const Vesk::World& world);
std::vector<std::string> CheckUniverse(const Universe& universe);
std::vector<std::string> CheckInventory(const Inventory& inventory);
std::vector<std::string> CheckOffers(const Universe& universe, const Inventory& inventory);
std::vector<std::string> CheckVip(const VIPConfig& config);
std::vector<std::string> CheckTexts(const Universe& universe, const Keys& keys);
std::vector<std::string> CheckRoomTemplates(const Vesk::World& world);

}  // namespace ContentCheck
