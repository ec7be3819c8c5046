/*
 * Walks assets that are already in memory and turns each broken rule into one line of text, so an
 * empty result means nothing was found. Per-world rules run in a WorldChecker, which gathers
 * record keys, a parameter graph and the problem list for a single world; CheckUniverse starts one
 * per world and adds the rules that span worlds. The remaining checks are independent functions
 * that share no state, and LoadAll differs from them in reading files and returning logged errors.
 * References that are null are reported or skipped before use, so one broken link does not stop
 * the rest of a check.
 */
#include "tests/content/ContentCheck.h"

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <typeindex>

#include "economy/items/Aspect.h"
#include "economy/items/AspectBooster.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/parameters/Parameters.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/localization/Keys.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Format.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/custom/Customization.h"
#include "services/offers/OfferManager.h"
#include "services/offers/ProductOffer.h"
#include "services/store/Inventory.h"
#include "services/vip/SubscriptionHandler.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomResources.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "tests/support/LogCapture.h"
#include "ui/vip/VIPConfig.h"

namespace ContentCheck {
namespace {

// regex_match has to cover the whole string, and the classes hold lower-case hex only, so an
// upper-case GUID of the right shape is refused as well. The pattern is static because building a
// std::regex is costly and this runs once per record key.
bool IsGuid(const std::string& text) {
    static const std::regex pattern("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    return std::regex_match(text, pattern);
}

std::string NameOf(const Engine::Asset* asset) {
    // Null is accepted so that messages can be built from references that may be missing.
    if (!asset) return "(none)";
    // The resource name comes first because it leads to the file, such as "W/Health/Gen"; an asset
    // without one falls back to its object name.
    return asset->resourceName().empty() ? asset->name() : asset->resourceName();
}

// Checks one world. Keys and problems pile up in the members during Run, so an instance serves for
// a single run, and it keeps a reference to the world, which has to outlive it. Run visits the
// aspects first, then boosters, power-ups, living life and appearance; that order decides which
// owner of a shared identifier is named first.
class WorldChecker {
public:
    explicit WorldChecker(const Vesk::World& world) : world(world), label(NameOf(&world)) {}

    std::vector<std::string> Run() {
        if (world.dataName.empty()) Problem("has no save file name");
        // Matched to world.Aspects() by position, so this list needs the same order and at least
        // as many entries; otherwise a message would name the wrong aspect or read past the end.
        const char* aspectNames[] = {"Health", "Career", "Social"};
        const auto aspects = world.Aspects();
        for (std::size_t i = 0; i < aspects.size(); ++i) {
            if (!aspects[i]) {
                Problem(Engine::Format("has no {0} aspect", aspectNames[i]));
                // A missing aspect costs one line, and the others are still checked.
                continue;
            }
            CheckAspect(*aspects[i]);
        }
        if (const auto* boosters = world.BoosterManager()) {
            CheckBoosters(*boosters);
        } else {
            Problem("has no booster manager");
        }
        // Like the other parts of the world, an absent manager is a problem of its own and the
        // checks that follow still run.
        if (const auto* powerUps = world.powerUpManager.Get()) {
            CheckPowerUps(*powerUps);
        } else {
            Problem("has no power-up manager");
        }
        if (const auto* living = world.LivingLife()) {
            CheckLiving(*living);
        } else {
            Problem("has no living life");
        }
        if (const auto* appearance = world.PlayerAppearanceResource()) {
            CheckAppearance(*appearance);
        } else {
            Problem("has no appearance resource");
        }
        return problems;
    }

private:
    // The label is the world's name, so lines from several worlds stay apart once CheckUniverse
    // joins them: "W/World: has no living life".
    void Problem(const std::string& text) { problems.push_back(label + ": " + text); }

    // Record keys share the world's file: a duplicate would make two items read one record.
    void Key(const std::string& key, const Engine::Asset& owner) {
        // A malformed key is reported but still entered below, so two items with the same
        // malformed text also get the shared-identifier line.
        if (!IsGuid(key)) Problem(Engine::Format("{0} has the malformed identifier \"{1}\"", NameOf(&owner), key));
        // emplace leaves an existing entry alone, so the table keeps the first owner. If
        // W/Living/Sofa carries the id of W/Health/Gen, the generator was entered earlier with the
        // aspects, and the line reads "W/Health/Gen and W/Living/Sofa share the identifier ...".
        auto [at, fresh] = keys.emplace(key, NameOf(&owner));
        // Owners are compared by name because one asset may be reached twice, for instance through
        // two lists of the same manager. That is the same record seen again and no clash.
        if (!fresh && at->second != NameOf(&owner)) {
            Problem(Engine::Format("{0} and {1} share the identifier {2}", at->second, NameOf(&owner), key));
        }
    }

    // Looks the name up in the checker's own graph; an empty result counts as a missing node. The
    // field text only serves the message, which reads like "W/Health.speedUpParamSelector names
    // the missing node ...".
    void Selector(const Vesk::ParameterSelector& selector, const Engine::Asset& owner, const char* field) {
        if (!graph[selector.name]) {
            Problem(Engine::Format("{0}.{1} names the missing node \"{2}\"", NameOf(&owner), field, selector.name));
        }
    }

    void Conditions(const AvailableConditions& conditions, const Engine::Asset& owner) {
        // The index selector is looked at for the Index type alone, so other types may leave it
        // unset. The required generators below are checked whatever the type is.
        if (conditions.type == AvailableConditions::Type::Index) {
            Selector(conditions.indexSelector, owner, "availableConditions.indexSelector");
        }
        for (const auto& entry : conditions.generators) {
            if (!entry.generator) Problem(NameOf(&owner) + " requires a missing generator");
        }
    }

    void CheckAspect(const Aspect& aspect) {
        // The aspect's guid goes into the same key table as its generators' ids, so a clash
        // between the two kinds is found too.
        Key(aspect.guid, aspect);
        Selector(aspect.incomeParamSelector, aspect, "incomeParamSelector");
        Selector(aspect.incomeNoVideoParamSelector, aspect, "incomeNoVideoParamSelector");
        Selector(aspect.speedUpParamSelector, aspect, "speedUpParamSelector");
        if (aspect.generators.empty()) Problem(NameOf(&aspect) + " has no generators");
        for (const auto& ref : aspect.generators) {
            const Generator* generator = ref.Get();
            if (!generator) {
                Problem(NameOf(&aspect) + " lists a missing generator");
                // Everything below dereferences the generator, so a missing one has to end this
                // turn of the loop.
                continue;
            }
            Key(generator->id, *generator);
            Conditions(generator->availableConditions, *generator);
            // Zero fails along with negative values: a c1 of 0 is reported as "has c1 0".
            if (generator->c1.Value() <= 0.0) {
                Problem(Engine::Format("{0} has c1 {1}: its price must grow with each level", NameOf(generator),
                                       generator->c1.Value()));
            }
            if (generator->maxLevel.Value() < 1) Problem(NameOf(generator) + " has maxLevel below 1");
        }
    }

    // Takes the common base class so that both lists of the booster manager go through the same
    // rules.
    void CheckBooster(const AbstractBooster* booster) {
        if (!booster) {
            Problem("the booster manager lists a missing booster");
            // The rules below read through the pointer, so a null entry ends here with its one
            // line.
            return;
        }
        Key(booster->id, *booster);
        Conditions(booster->availableConditions, *booster);
        if (booster->maxLevel.Value() < 1) {
            Problem(Engine::Format("{0} has maxLevel {1}", NameOf(booster), booster->maxLevel.Value()));
        }
        if (!booster->target) Problem(NameOf(booster) + " has no target");
    }

    void CheckBoosters(const BoosterManager& manager) {
        // An asset that stands in both lists is checked twice: its key is no clash, as the owner's
        // name is the same, but any other problem it has appears twice.
        for (const auto& booster : manager.aspectBoosters) CheckBooster(booster.Get());
        for (const auto& booster : manager.boosters) CheckBooster(booster.Get());
    }

    void CheckPowerUps(const Vesk::PowerUpManager& manager) {
        // Pointers to the manager's slots let one loop treat them alike. A slot that is not listed
        // here is not checked, so a new one in the manager has to be added by hand.
        const Engine::Ref<Vesk::PowerUp>* slots[] = {&manager.goldPowerUp,    &manager.goldPowerUpX4,
                                                     &manager.goldPowerUpX10, &manager.goldPowerUpX50,
                                                     &manager.costPowerUp,    &manager.workoutPowerUp,
                                                     &manager.careerPowerUp,  &manager.socialPowerUp};
        // Maps a node's name to the power-ups that act on it, for plain nodes only. It is filled
        // slot by slot and judged after the loop, when the users of each node are all known.
        std::map<std::string, std::vector<std::string>> onPlainNode;
        for (const auto* slot : slots) {
            const Vesk::PowerUp* powerUp = slot->Get();
            if (!powerUp) {
                Problem("the power-up manager has an empty slot");
                continue;
            }
            Key(powerUp->id, *powerUp);
            Selector(powerUp->parameter, *powerUp, "parameter");
            const Vesk::ParameterPtr node = graph[powerUp->parameter.name];
            // A null node was already reported by Selector and is left out here. Evaluators may be
            // shared: the four gold power-ups in the tests' sound world all name
            // VideoGoldMultiplier without a report, which holds only while that node is an
            // IEvaluator.
            if (node && !std::dynamic_pointer_cast<Vesk::IEvaluator>(node)) {
                // Counts slots and not assets, so one power-up placed in two slots on a plain node
                // adds up to 2 and is reported.
                onPlainNode[powerUp->parameter.name].push_back(NameOf(powerUp));
            }
        }
        for (const auto& [node, users] : onPlainNode) {
            if (users.size() > 1) {
                // Each writes its own default into the node when it ends, cutting the other short.
                Problem(Engine::Format("{0} power-ups act on the plain node {1}", users.size(), node));
            }
        }
        // An empty cost slot was reported in the loop above, hence the silent null test. The
        // comparison is exact: only a defaultFactor of 0 leaves no reduction behind, so 1 gives
        // "leaves a cost reduction of 1 when it ends". The other slots' default factors are not
        // judged.
        if (const Vesk::PowerUp* cost = manager.costPowerUp.Get(); cost && cost->defaultFactor.Value() != 0.0) {
            Problem(Engine::Format("{0} leaves a cost reduction of {1} when it ends", NameOf(cost),
                                   cost->defaultFactor.Value()));
        }
    }

    void CheckLiving(const LivingLife& living) {
        Key(living.guid, living);
        // Only an empty list counts here. A list that holds nothing but broken references gets the
        // missing-environment line for each of them instead.
        if (living.livingEnvs.empty()) Problem("has no living environment");
        for (const auto& ref : living.livingEnvs) {
            const LivingEnv* env = ref.Get();
            if (!env) {
                Problem("the living life lists a missing environment");
                continue;
            }
            Key(env->guid, *env);
            Conditions(env->availableConditions, *env);
            for (const auto& item : env->items) {
                // Items are held to the key and condition rules alone; their price and level
                // fields are not looked at here.
                if (!item) {
                    Problem(NameOf(env) + " lists a missing item");
                    continue;
                }
                Key(item->id, *item);
                Conditions(item->availableConditions, *item);
            }
        }
    }

    // The avatar wears one item per category: each manager holds one kind (clothes of one room), and a
    // default to fall back on when nothing is bought or a stored choice no longer exists.
    void CheckManager(const CustomizationManager* manager, const char* slot) {
        // The slot text, such as "hair" or "clothes", is needed because a null manager has no name
        // of its own to report.
        if (!manager) {
            Problem(Engine::Format("the appearance has no {0} manager", slot));
            return;
        }
        Key(manager->guid, *manager);
        if (manager->customizations.empty()) Problem(NameOf(manager) + " has no items");
        // Collected over the whole list, so the default may stand anywhere and more than one
        // default is accepted.
        bool hasDefault = false;
        for (const auto& ref : manager->customizations) {
            const Customization* item = ref.Get();
            if (!item) {
                Problem(NameOf(manager) + " lists a missing item");
                continue;
            }
            Key(item->guid, *item);
            hasDefault = hasDefault || item->isDefault;
            // Each item's kind is compared with the kind the manager gives for itself. Whether
            // that is the right kind for the slot is left to CheckAppearance, which knows the
            // slot.
            if (item->CustomType() != manager->CustomType()) {
                Problem(Engine::Format("{0} mixes {1} into a manager of {2}", NameOf(manager), NameOf(item),
                                       manager->CustomType()));
            }
            // The room matters for clothes only, so the targetRoomType of hair or accessories is
            // ignored. A piece of clothing in a hair manager meets this condition too, so it can
            // earn both this line and the one above.
            if (item->CustomType() == Customization::Type::Clothes && item->targetRoomType != manager->TargetRoomType()) {
                Problem(Engine::Format("{0} mixes clothes of the rooms {1} and {2}", NameOf(manager),
                                       manager->TargetRoomType(), item->targetRoomType));
            }
        }
        // An empty manager was already reported as having no items; the first test keeps it from
        // getting a second line for the same cause.
        if (!manager->customizations.empty() && !hasDefault) Problem(NameOf(manager) + " has no default item");
    }

    void CheckAppearance(const PlayerAppearanceResource& appearance) {
        for (SkinColor color : {SkinColor::White, SkinColor::Black}) {
            // The colour is compared again after the lookup, so an entry of another colour handed
            // back by GetSkinData counts as missing, just like an entry without a material.
            const auto* skin = appearance.GetSkinData(color);
            if (!skin || skin->color != color || !skin->mat) {
                Problem(Engine::Format("the appearance has no {0} skin material", color));
            }
        }
        if (appearance.faceObjects.empty()) Problem("the appearance has no faces");
        if (appearance.hairObjects.empty()) Problem("the appearance has no progress hairs");
        CheckManager(appearance.customHairs.Get(), "hair");
        // CheckManager has already reported a null manager, so the guard only protects the
        // dereference. The kind has to be tested apart because a manager filled purely with
        // accessories agrees with itself and would pass CheckManager.
        if (appearance.customHairs && appearance.customHairs->CustomType() != Customization::Type::Hair) {
            Problem(NameOf(appearance.customHairs.Get()) + " holds no hair");
        }
        CheckManager(appearance.customAccessories.Get(), "accessory");
        if (appearance.customAccessories && appearance.customAccessories->CustomType() != Customization::Type::Accessory) {
            Problem(NameOf(appearance.customAccessories.Get()) + " holds no accessories");
        }
        // Maps each room to the first clothes manager that dresses it. The loop fills it, and the
        // rooms still absent at the end are reported as lacking clothes.
        std::map<RoomType, std::string> rooms;
        for (const auto& ref : appearance.customClothes) {
            CheckManager(ref.Get(), "clothes");
            // The null entry already has its line from CheckManager.
            if (!ref) continue;
            const RoomType room = ref->TargetRoomType();
            if (ref->CustomType() != Customization::Type::Clothes || room == RoomType::None) {
                Problem(NameOf(ref.Get()) + " holds no clothes of a room");
                // A manager of the wrong kind or without a room is not entered, so the room it was
                // meant for is also reported below as having no clothes.
                continue;
            }
            // If the Career manager stands where the Living one belongs, its second visit finds
            // the room taken and gives "both dress the room Career". Living then stays absent from
            // the map and gets its own line below.
            auto [at, fresh] = rooms.emplace(room, NameOf(ref.Get()));
            if (!fresh) Problem(Engine::Format("{0} and {1} both dress the room {2}", at->second, NameOf(ref.Get()), room));
        }
        for (RoomType room : {RoomType::Health, RoomType::Career, RoomType::Social, RoomType::Living}) {
            if (!rooms.count(room)) Problem(Engine::Format("the appearance has no clothes for the room {0}", room));
        }
    }

    const Vesk::World& world;
    std::string label;
    // Default-built and not taken from the world. It only answers whether a node of a given name
    // exists and whether that node is an evaluator.
    Vesk::Parameters graph;
    // Identifier to the name of the first asset that used it, for this world alone.
    std::map<std::string, std::string> keys;
    std::vector<std::string> problems;
};

}  // namespace

std::vector<std::string> LoadAll(const std::filesystem::path& root) {
    // Has to exist before the first load, since the result is read from what it captured during
    // the walk.
    TestSupport::LogCapture capture;
    // The order of a directory walk is unspecified, so the order of the returned lines can differ
    // between machines. This constructor throws if the root does not exist.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Turns a path into a resource name: relative to the root, without extension, with forward
        // slashes on every platform. <root>/W/Health/Gen.json becomes "W/Health/Gen".
        const std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        // The request names the base type because the walk does not know which concrete type a
        // file declares. Names are resolved by Resources, so its root has to be set to the same
        // directory beforehand.
        if (!Engine::Resources::LoadAsset(name, typeid(Engine::Asset))) {
            // Logged and not stored separately, so this line joins the others in the capture, in
            // the order they arose.
            Engine::Log::Error(name + ": cannot be loaded");
        }
    }
    return capture.Messages(Engine::LogLevel::Error);
}

// A new checker for each call keeps the key table per world: two worlds may use the same
// identifiers, since each has its own save file.
std::vector<std::string> CheckWorld(const Vesk::World& world) { return WorldChecker(world).Run(); }

namespace {

// The walking rules inside one template.
void CheckWalkers(const std::string& name, const Engine::SceneObject& root, std::vector<std::string>& errors) {
    for (SimplePath* path : root.GetComponentsInChildren<SimplePath>(true)) {
        bool distinct = false;
        // Comparing with the first point is enough, for if none differs from it they are all
        // equal. Positions A, A, B pass and A, A fail. With no points the loop does not run, so
        // front() is not called on an empty list.
        for (const auto& p : path->path.points) distinct = distinct || p != path->path.points.front();
        if (path->path.points.size() < 2 || !distinct) {
            errors.push_back(Engine::Format("{0}: path {1} needs two distinct positions", name, path->sceneObject()->name()));
        }
    }
    for (SimplePathMover* mover : root.GetComponentsInChildren<SimplePathMover>(true)) {
        // Written as a negated comparison so that a NaN speed is caught too; moveSpeed <= 0 would
        // be false for it.
        if (!(mover->moveSpeed > 0.0f)) {
            errors.push_back(Engine::Format("{0}: mover {1} has moveSpeed {2}", name, mover->sceneObject()->name(), mover->moveSpeed));
        }
    }
}

}  // namespace

std::vector<std::string> CheckRoomTemplates(const Vesk::World& world) {
    std::vector<std::string> errors;
    const RoomResources* resources = world.RoomResources();
    // The rest reads through resources, so nothing else can be checked without it.
    if (!resources) return {Engine::Format("{0}: no room resources", world.name())};
    for (AspectType type : {AspectType::Health, AspectType::Career, AspectType::Social}) {
        const Aspect* aspect = world.GetAspect(type);
        const RoomResources::AspectRoomEnvs* entry = nullptr;
        for (const auto& e : resources->aspectRoomEnvs) {
            // The first entry of a type is taken; later entries of the same type are ignored.
            if (e.type == type && !entry) entry = &e;
        }
        // A missing aspect is a problem that CheckWorld reports, so it is passed over here.
        if (!aspect) continue;
        if (!entry) {
            errors.push_back(Engine::Format("{0}: no environments for {1}", world.name(), type));
            continue;
        }
        std::size_t visual = 0;
        for (const auto& g : aspect->generators) visual += g && g->evolveVisual ? 1 : 0;
        // One environment for level 0 plus one per generator that changes the look: 3 visual
        // generators need 4. A wrong count does not end the check, and the environments that are
        // listed are still looked up below.
        if (entry->envs.size() != visual + 1) {
            errors.push_back(Engine::Format("{0}: {1} has {2} environments for {3} visual generators", world.name(), type,
                                            entry->envs.size(), visual));
        }
        for (const auto& env : entry->envs) {
            Engine::SceneObject* root = RoomTemplates::Find(env.name);
            // The component has to sit on the template's root object; one on a child does not
            // satisfy GetComponent here.
            if (!root || !root->GetComponent<AspectRoomEnvironment>()) {
                errors.push_back(Engine::Format("{0}: no environment template {1}", world.name(), env.name));
                continue;
            }
            CheckWalkers(env.name, *root, errors);
        }
    }
    const LivingLife* life = world.LivingLife();
    // Without a living life the loop runs over an empty list. The conditional yields a temporary
    // vector, which the range-for keeps alive until the loop ends. Null references are left to
    // CheckWorld.
    for (const auto& envRef : life ? life->livingEnvs : std::vector<Engine::Ref<LivingEnv>>{}) {
        if (envRef && !resources->GetLivingRoomEnvironment(envRef.Get())) {
            errors.push_back(Engine::Format("{0}: no living template for {1}", world.name(), envRef->name()));
        }
    }
    return errors;
}

std::vector<std::string> CheckUniverse(const Universe& universe) {
    std::vector<std::string> problems;
    if (universe.allWorlds.empty()) problems.push_back("the universe has no worlds");
    std::set<std::string> files;
    for (const auto& ref : universe.allWorlds) {
        const Vesk::World* world = ref.Get();
        if (!world) {
            problems.push_back("the universe lists a missing world");
            continue;
        }
        // An empty dataName is treated like any other, so two worlds without a save file name are
        // reported here in addition to each one's own line from CheckWorld.
        if (!files.insert(world->dataName).second) {
            problems.push_back("two worlds share the save file " + world->dataName);
        }
        for (auto& problem : CheckWorld(*world)) problems.push_back(std::move(problem));
    }
    return problems;
}

std::vector<std::string> CheckInventory(const Inventory& inventory) {
    std::vector<std::string> problems;
    std::set<std::string> ids;
    for (const auto& product : inventory.Products()) {
        // Each repeat after the first gives a line, so an id used three times is reported twice.
        if (!ids.insert(product.id).second) problems.push_back("the product id " + product.id + " is used twice");
        // A duration above 0 in any one of the three is enough for a report, and the product still
        // gets a single line.
        if (product.IsSubscription() && (product.TimeTravelDuration() > 0 || product.X10GoldDuration() > 0 ||
                                         product.X50GoldDuration() > 0)) {
            problems.push_back("the subscription " + product.id + " carries a timed bonus");
        }
    }
    for (const char* required : {"vip", "starter_pack", "gem_pack_1"}) {
        if (!ids.count(required)) problems.push_back(std::string("the catalogue lacks ") + required);
    }
    if (const Vesk::SubscriptionHandler* handler = inventory.SubscriptionHandler()) {
        // Find is not callable on a const Inventory, hence the cast. It is used purely as a lookup
        // here, and the result is held as const.
        const Inventory::Product* product = const_cast<Inventory&>(inventory).Find(handler->productId);
        if (!product || !product->IsSubscription()) {
            problems.push_back("the subscription handler's product " + handler->productId + " is not a subscription");
        }
        // The two rules are independent, so one counter can give both lines.
        for (const Vesk::RewardCounter* counter : {&handler->dailyReward, &handler->weeklyReward}) {
            if (!counter->IntervalValid()) problems.push_back("the reward counter " + counter->key + " has no interval above 0");
            if (!counter->Provider()) problems.push_back("the reward counter " + counter->key + " has no reward provider");
        }
    } else if (inventory.subscriptionHandler) {
        problems.push_back("the catalogue's subscription handler is not a Vesk.SubscriptionHandler");
    }
    return problems;
}

std::vector<std::string> CheckOffers(const Universe& universe, const Inventory& inventory) {
    std::vector<std::string> problems;
    std::set<std::string> keys;
    for (const auto& ref : universe.allWorlds) {
        const Vesk::World* world = ref.Get();
        const OfferManager* manager = world ? world->OfferManager() : nullptr;
        // Worlds without an offer manager or without a special offer are fine; only offers that
        // exist are judged.
        if (!manager) continue;
        const ProductOffer* offer = manager->SpecialOffer();
        if (!offer) continue;
        const std::string name = NameOf(offer);
        // The key set spans all worlds. Two worlds that point to the same offer asset count as
        // sharing its key, even though there is only one offer.
        if (!keys.insert(offer->key).second) problems.push_back("two offers share the key " + offer->key);
        if (!const_cast<Inventory&>(inventory).Find(offer->productId)) {
            problems.push_back(name + " sells " + offer->productId + ", which the catalogue lacks");
        }
        if (!offer->triggerCondition.Valid()) problems.push_back(name + "'s trigger target is not an offer trigger");
    }
    return problems;
}

std::vector<std::string> CheckTexts(const Universe& universe, const Keys& keys) {
    std::vector<std::string> problems;
    // An empty key means that the item names no text and is accepted. The lambda adds to problems
    // by reference, once per use, so an asset reached from two worlds is reported for each of
    // them.
    auto need = [&](const std::string& key, const Engine::Asset& owner) {
        if (!key.empty() && !keys.Contains(key)) {
            problems.push_back(NameOf(&owner) + " names the text \"" + key + "\" that the localisation lacks");
        }
    };
    for (const auto& worldRef : universe.allWorlds) {
        const Vesk::World* world = worldRef.Get();
        if (!world) continue;
        for (const Aspect* aspect : world->Aspects()) {
            // Missing assets are skipped throughout this function, as CheckWorld reports them.
            if (!aspect) continue;
            need(aspect->displayNameKey, *aspect);
            need(aspect->defaultStatusKey, *aspect);
            need(aspect->upgradeCongratzKey, *aspect);
            for (const auto& generator : aspect->generators) {
                if (!generator) continue;
                need(generator->nameKey, *generator);
                need(generator->shortNameKey, *generator);
                need(generator->statusKey, *generator);
            }
        }
        if (const BoosterManager* boosters = world->BoosterManager()) {
            for (const auto& booster : boosters->aspectBoosters) {
                if (booster) need(booster->nameKey, *booster);
            }
            for (const auto& booster : boosters->boosters) {
                if (booster) need(booster->nameKey, *booster);
            }
        }
        if (const LivingLife* living = world->LivingLife()) {
            for (const auto& env : living->livingEnvs) {
                if (!env) continue;
                need(env->titleKey, *env);
                for (const auto& item : env->items) {
                    if (item) need(item->nameKey, *item);
                }
            }
        }
        // A customisation item's name is the text "Customization/<its GUID>".
        if (const PlayerAppearanceResource* appearance = world->PlayerAppearanceResource()) {
            for (const CustomizationManager* manager : appearance->AllCustomizations()) {
                for (const auto& item : manager->customizations) {
                    if (item) need("Customization/" + item->guid, *item);
                }
            }
        }
    }
    return problems;
}

std::vector<std::string> CheckVip(const VIPConfig& config) {
    std::vector<std::string> problems;
    // Zero is refused along with negative intervals.
    if (config.remindInterval.ticks <= 0) problems.push_back("the VIP remind interval is not above 0");
    return problems;
}

}  // namespace ContentCheck
