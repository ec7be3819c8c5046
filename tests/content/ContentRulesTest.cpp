// The content check: the shipped content keeps every rule, and each rule catches its fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/world/GlobalConfig.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/localization/Keys.h"
#include "platform/assets/Resources.h"
#include "services/store/Inventory.h"
#include "tests/content/ContentCheck.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"
#include "ui/vip/VIPConfig.h"

namespace {

using Json = nlohmann::json;
using Files = std::map<std::string, Json>;

// The number is padded to fill the last group, so Guid(7) ends in "-000000000007" and decimal
// digits satisfy the lower-case hex pattern. The text has 36 characters plus the terminator, which
// the buffer of 40 holds. n must not be negative, or a minus sign would break the pattern.
std::string Guid(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return text;
}

// The layout of an asset file: its class under "type" and its values under "fields". Fields below
// relies on the second name.
Json Asset(const std::string& type, Json fields) { return Json{{"type", type}, {"fields", std::move(fields)}}; }

// A small world that keeps every rule; each case below breaks one.
Files SoundWorld() {
    Files files;
    // One counter for the whole world gives each record its own GUID, which the uniqueness rule
    // needs. The first one goes to W/Health/Gen, so its id is Guid(1).
    int next = 1;
    std::vector<std::string> boosters;
    for (const std::string aspect : {"Health", "Career", "Social"}) {
        const std::string generator = "W/" + aspect + "/Gen";
        // Map keys are resource names, and a reference between assets is written as the target's
        // name. Fields left out, such as maxLevel and nameKey here, keep the defaults of their
        // class.
        files[generator] = Asset("Generator", {{"id", Guid(next++)}, {"c0", 10}, {"c1", 2}, {"v1", 1}});
        files["W/" + aspect] = Asset("Aspect", {{"guid", Guid(next++)},
                                                {"unlockCost", aspect == "Health" ? 0 : 100},
                                                {"incomeParamSelector", {{"name", aspect + "Income"}}},
                                                {"incomeNoVideoParamSelector", {{"name", aspect + "IncomeNoVideo"}}},
                                                {"speedUpParamSelector", {{"name", "Video" + aspect + "Multiplier"}}},
                                                {"generators", {generator}}});
        files["W/Boost" + aspect] =
            Asset("Booster", {{"id", Guid(next++)}, {"maxLevel", 5}, {"target", "W/" + aspect}});
        boosters.push_back("W/Boost" + aspect);
    }
    files["W/Boosters"] = Asset("BoosterManager", {{"boosters", boosters}});
    // Starts as JSON null and becomes an object with the first slots[slot] assignment below.
    Json slots;
    // The four gold power-ups may share a node because it is an evaluator. Workout, career and
    // social each get a node of their own, as a plain node takes one power-up at most.
    const std::vector<std::pair<std::string, std::string>> powerUps{
        {"goldPowerUp", "VideoGoldMultiplier"},         {"goldPowerUpX4", "VideoGoldMultiplier"},
        {"goldPowerUpX10", "VideoGoldMultiplier"},      {"goldPowerUpX50", "VideoGoldMultiplier"},
        {"costPowerUp", "VideoCostReducer"},            {"workoutPowerUp", "VideoHealthMultiplier"},
        {"careerPowerUp", "VideoCareerMultiplier"},     {"socialPowerUp", "VideoSocialMultiplier"}};
    for (const auto& [slot, node] : powerUps) {
        // The defaultFactor is 0 for the cost power-up alone, whose rule asks for it; the other
        // slots use 1.
        files["W/PowerUps/" + slot] =
            Asset("Vesk.PowerUp", {{"id", Guid(next++)}, {"name", slot}, {"factor", 2}, {"duration", 60},
                                   {"defaultFactor", slot == "costPowerUp" ? 0 : 1}, {"parameter", {{"name", node}}}});
        slots[slot] = "W/PowerUps/" + slot;
    }
    // This name is both a file and a directory on disk: W/PowerUps.json lies beside W/PowerUps/,
    // which holds the single power-ups. Living and Appearance are laid out in the same way.
    files["W/PowerUps"] = Asset("Vesk.PowerUpManager", slots);
    files["W/Living/Sofa"] = Asset("LivingItem", {{"id", Guid(next++)}, {"c0", 5}, {"c1", 1}, {"maxLevel", 1}});
    files["W/Living/Room"] = Asset("LivingEnv", {{"guid", Guid(next++)}, {"items", {"W/Living/Sofa"}}});
    files["W/Living"] = Asset("LivingLife", {{"guid", Guid(next++)}, {"livingEnvs", {"W/Living/Room"}}});
    // The appearance: a default and a bought item per category, clothes for each room.
    const auto category = [&](const std::string& name, const std::string& type, const std::string& room) {
        // Each call writes three assets, two items and their manager, with a GUID each. Only the
        // first item is a default, so clearing its flag is enough to break the default rule.
        Json item = {{"guid", Guid(next++)}, {"isDefault", true}};
        Json other = {{"guid", Guid(next++)}, {"diamondCost", 40}};
        // Sets the same room on both items. Hair and accessories pass an empty room and get no
        // such field at all.
        if (!room.empty()) item["targetRoomType"] = other["targetRoomType"] = room;
        files[name + "/Default"] = Asset(type, item);
        files[name + "/Other"] = Asset(type, other);
        files[name] = Asset("CustomizationManager",
                            {{"guid", Guid(next++)}, {"customizations", {name + "/Default", name + "/Other"}}});
    };
    category("W/Appearance/Hair", "CustomHair", "");
    category("W/Appearance/Accessories", "CustomAccessory", "");
    Json clothes = Json::array();
    // The order fixes the indices in customClothes: Health 0, Career 1, Social 2, Living 3. A
    // broken case below overwrites index 3 to take the Living clothes away.
    for (const std::string room : {"Health", "Career", "Social", "Living"}) {
        category("W/Appearance/" + room, "CustomClothes", room);
        clothes.push_back("W/Appearance/" + room);
    }
    // Skins are a list with White at 0 and Black at 1, and a broken case erases index 1. Each
    // needs a material, since an entry without one counts as missing.
    files["W/Appearance"] = Asset("PlayerAppearanceResource",
                                  {{"skins", {{{"color", "White"}, {"mat", "skin-w"}}, {{"color", "Black"}, {"mat", "skin-b"}}}},
                                   {"faceObjects", {"face"}},
                                   {"hairObjects", {"hair"}},
                                   {"customHairs", "W/Appearance/Hair"},
                                   {"customAccessories", "W/Appearance/Accessories"},
                                   {"customClothes", clothes}});
    // No offerManager is set, so the world has no offer to check until a test adds one.
    files["W/World"] = Asset("Vesk.World", {{"dataName", "w.dat"},
                                            {"aspectHealth", "W/Health"},
                                            {"aspectCareer", "W/Career"},
                                            {"aspectSocial", "W/Social"},
                                            {"boosterManager", "W/Boosters"},
                                            {"powerUpManager", "W/PowerUps"},
                                            {"livingLife", "W/Living"},
                                            {"playerAppearanceResource", "W/Appearance"}});
    files["Universe"] = Asset("Universe", {{"allWorlds", {"W/World"}}});
    return files;
}

// Returns a reference into the map, so an assignment changes the file that will be written. at()
// throws for an unknown asset name, so a misspelled one fails the test; a misspelled field name is
// simply added by the JSON operator[].
Json& Fields(Files& files, const std::string& name) { return files.at(name)["fields"]; }

// Writes sets of assets into a temporary directory and points the engine's resource loading at it.
// Resources is global state shared between tests, so what a test sets there is cleared again after
// it.
class ContentRulesTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        // Runs before the base class tears down, so the next test does not start with this one's
        // root or assets.
        Engine::Resources::ResetForTests();
        EngineFixture::TearDown();
    }

    // The root is switched after the last file is written. Call it before any load in a test, and
    // make all changes to the files before calling it.
    void Write(const Files& files) {
        for (const auto& [name, json] : files) {
            const auto path = resources.Path() / (name + ".json");
            // Names contain slashes, so "W/Health/Gen" needs the directories W and W/Health, which
            // may not exist yet.
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary that closes at the end of the statement, so each file is
            // complete on disk before anything loads it.
            std::ofstream(path) << json.dump(2);
        }
        Engine::Resources::SetRoot(resources.Path());
    }

    // GoogleTest builds a new fixture object per test, so each test gets a directory of its own.
    TestSupport::TempDir resources;
};

TEST_F(ContentRulesTest, ShippedContentLoadsCleanlyAndKeepsEveryRule) {
    const std::filesystem::path root = std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources";
    // Set before LoadAll, which walks this directory but loads by resource name relative to the
    // current root.
    Engine::Resources::SetRoot(root);
    EXPECT_EQ(ContentCheck::LoadAll(root), std::vector<std::string>{});

    const Universe* universe = Engine::Resources::Load<Universe>("Universe");
    ASSERT_NE(universe, nullptr);
    // An assertion and not an expectation, because the two lines below index into the list. They
    // also pin the order of the worlds.
    ASSERT_EQ(universe->allWorlds.size(), 2u);
    EXPECT_EQ(universe->allWorlds[0]->dataName, "man.dat");
    EXPECT_EQ(universe->allWorlds[1]->dataName, "woman.dat");
    EXPECT_EQ(ContentCheck::CheckUniverse(*universe), std::vector<std::string>{});
    const Keys* keys = Keys::Instance();
    ASSERT_NE(keys, nullptr);
    // Compared with an empty list, not just tested for emptiness, so that a failure prints the
    // offending lines.
    EXPECT_EQ(ContentCheck::CheckTexts(*universe, *keys), std::vector<std::string>{});

    const Inventory* inventory = Engine::Resources::Load<Inventory>("Inventory");
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(ContentCheck::CheckInventory(*inventory), std::vector<std::string>{});
    EXPECT_EQ(ContentCheck::CheckOffers(*universe, *inventory), std::vector<std::string>{});
    // CheckInventory accepts a catalogue without a subscription handler, so its presence is
    // required here separately.
    ASSERT_NE(inventory->SubscriptionHandler(), nullptr);
    const Inventory::Product* vipProduct = const_cast<Inventory*>(inventory)->Find("vip");
    ASSERT_NE(vipProduct, nullptr);
    // The trial length and the period are no rule of the content check; these two lines alone hold
    // the shipped values to 3 and Week.
    EXPECT_EQ(vipProduct->Subscription().freeTrial, 3);
    EXPECT_EQ(vipProduct->Subscription().periodUnit, Inventory::PeriodUnit::Week);
    const VIPConfig* vip = Engine::Resources::Load<VIPConfig>("VIPConfig");
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(ContentCheck::CheckVip(*vip), std::vector<std::string>{});
    ASSERT_NE(Engine::Resources::Load<GlobalConfig>(GlobalConfig::PATH), nullptr);
}

// Guards the cases below. If the base world broke a rule itself, a case could find its expected
// text without its own change having caused it.
TEST_F(ContentRulesTest, TheSmallSoundWorldPassesSoEveryCaseBelowBreaksOneRule) {
    Write(SoundWorld());
    EXPECT_EQ(ContentCheck::LoadAll(resources.Path()), std::vector<std::string>{});
    EXPECT_EQ(ContentCheck::CheckUniverse(*Engine::Resources::Load<Universe>("Universe")), std::vector<std::string>{});
}

// One way to break the sound world. The fault text also becomes the test's name, and breakIt
// changes the JSON before it is written to disk.
struct BrokenCase {
    const char* fault;
    std::function<void(Files&)> breakIt;
    const char* expected;  // a part of the one problem reported
};

class BrokenWorldTest : public ContentRulesTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenWorldTest, IsReported) {
    Files files = SoundWorld();
    GetParam().breakIt(files);
    Write(files);
    // Load errors and rule problems go into one list because a fault may show in only one of them.
    // For the reference to W/Career/Gone the rule line says just "W/Career lists a missing
    // generator", so the expected name has to come from the loading errors.
    std::vector<std::string> problems = ContentCheck::LoadAll(resources.Path());
    // If the universe itself cannot be loaded, the load errors alone are searched.
    if (const Universe* universe = Engine::Resources::Load<Universe>("Universe")) {
        for (auto& problem : ContentCheck::CheckUniverse(*universe)) problems.push_back(problem);
    }
    // A broken reference is also a missing entry in its list; every fault reports at least itself.
    const bool found = std::any_of(problems.begin(), problems.end(), [](const std::string& problem) {
        // A substring match, so a case may cause further lines without failing. The expected text
        // should therefore be specific enough that no side effect produces it.
        return problem.find(GetParam().expected) != std::string::npos;
    });
    EXPECT_TRUE(found) << ::testing::PrintToString(problems);
}

// Each case changes as little as it can, so that its own rule is what fires. The malformed GUID
// has the right shape and is wrong only in its upper-case letters. The manager of two kinds swaps
// index 1, the item that is no default, so the default rule stays satisfied. The duplicate
// customisation GUID copies the sofa's id, which shows that appearance items share the key table
// with the rest of the world. An empty list is written as Json::array(), since bare braces would
// give null.
INSTANTIATE_TEST_SUITE_P(
    ContentRules, BrokenWorldTest,
    ::testing::Values(
        BrokenCase{"broken reference",
                   [](Files& f) { Fields(f, "W/Career")["generators"] = {"W/Career/Gone"}; }, "W/Career/Gone"},
        BrokenCase{"malformed GUID",
                   [](Files& f) { Fields(f, "W/Social/Gen")["id"] = "0B6F9D7E-2C1A-4E55-9D0A-5C3B2A1F0E01"; },
                   "malformed identifier"},
        BrokenCase{"duplicate GUID",
                   [](Files& f) { Fields(f, "W/Living/Sofa")["id"] = Fields(f, "W/Health/Gen")["id"]; },
                   "share the identifier"},
        BrokenCase{"selector naming a missing node",
                   [](Files& f) { Fields(f, "W/Health")["speedUpParamSelector"]["name"] = "VideoHealth"; },
                   "missing node \"VideoHealth\""},
        BrokenCase{"cost power-up with a default factor",
                   [](Files& f) { Fields(f, "W/PowerUps/costPowerUp")["defaultFactor"] = 1; },
                   "leaves a cost reduction of 1"},
        BrokenCase{"two power-ups on one plain node",
                   [](Files& f) {
                       // VideoCareerMultiplier now serves careerPowerUp and socialPowerUp, hence
                       // the 2 in the expected text. This works only with a plain node; an
                       // evaluator may be shared.
                       Fields(f, "W/PowerUps/socialPowerUp")["parameter"]["name"] = "VideoCareerMultiplier";
                   },
                   "2 power-ups act on the plain node VideoCareerMultiplier"},
        BrokenCase{"generator without a price step",
                   [](Files& f) { Fields(f, "W/Career/Gen")["c1"] = 0; }, "has c1 0"},
        BrokenCase{"booster without levels",
                   [](Files& f) { Fields(f, "W/BoostSocial")["maxLevel"] = 0; }, "has maxLevel 0"},
        BrokenCase{"world without a living environment",
                   [](Files& f) { Fields(f, "W/Living")["livingEnvs"] = Json::array(); },
                   "has no living environment"},
        BrokenCase{"customisation manager without a default item",
                   [](Files& f) { Fields(f, "W/Appearance/Hair/Default")["isDefault"] = false; },
                   "W/Appearance/Hair has no default item"},
        BrokenCase{"customisation manager of two kinds",
                   [](Files& f) { Fields(f, "W/Appearance/Hair")["customizations"][1] = "W/Appearance/Career/Other"; },
                   "W/Appearance/Hair mixes W/Appearance/Career/Other"},
        BrokenCase{"clothes manager of two rooms",
                   [](Files& f) { Fields(f, "W/Appearance/Career/Other")["targetRoomType"] = "Social"; },
                   "mixes clothes of the rooms Career and Social"},
        BrokenCase{"two clothes managers for one room",
                   [](Files& f) { Fields(f, "W/Appearance")["customClothes"][3] = "W/Appearance/Career"; },
                   "the appearance has no clothes for the room Living"},
        BrokenCase{"customisation item sharing a GUID",
                   [](Files& f) { Fields(f, "W/Appearance/Social/Other")["guid"] = Fields(f, "W/Living/Sofa")["id"]; },
                   "share the identifier"},
        BrokenCase{"appearance without a black skin",
                   [](Files& f) { Fields(f, "W/Appearance")["skins"].erase(1); }, "has no Black skin material"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        std::string name;
        // GoogleTest allows only letters, digits and underscores in these names, so "malformed
        // GUID" becomes "malformed_GUID". Two faults must not turn into the same name, as names
        // have to be unique within the suite. The cast is needed because isalnum is undefined for
        // negative char values.
        for (const char* c = info.param.fault; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(ContentRulesTest, ATextKeyMissingFromTheLocalisationIsReported) {
    Files files = SoundWorld();
    // Two names are set, and only this first one goes into the key list. The text keys left unset
    // elsewhere are empty and are not looked up.
    Fields(files, "W/Health/Gen")["nameKey"] = "Health/Walk";
    Fields(files, "W/Career/Gen")["nameKey"] = "Career/Desk";
    // The braces make an array with one element, which push_back extends below.
    Json known = {"Health/Walk"};
    for (const auto& [name, asset] : files) {
        // Picks the customisation items: rfind with position 0 tests for the prefix, whose
        // trailing slash leaves out W/Appearance itself, and managers are dropped by type. Without
        // their "Customization/<GUID>" keys, each item would add a line to the result.
        if (asset["fields"].contains("guid") && name.rfind("W/Appearance/", 0) == 0 && asset["type"] != "CustomizationManager") {
            known.push_back("Customization/" + asset["fields"]["guid"].get<std::string>());
        }
    }
    // Added after the loop, because inserting into the map earlier would put this asset among
    // those being walked.
    files["Localization/Keys"] = Asset("Keys", {{"keys", known}});
    Write(files);
    const Keys* keys = Engine::Resources::Load<Keys>("Localization/Keys");
    ASSERT_NE(keys, nullptr);
    // The whole list is compared, so this also proves that the known key and the customisation
    // keys raise no line.
    EXPECT_EQ(ContentCheck::CheckTexts(*Engine::Resources::Load<Universe>("Universe"), *keys),
              std::vector<std::string>{"W/Career/Gen names the text \"Career/Desk\" that the localisation lacks"});
}

TEST_F(ContentRulesTest, CatalogueAndVipRulesCatchTimedSubscriptionsAndEmptyIntervals) {
    // Three rules are broken at once. The vip product has a permanent multiplier, which is
    // allowed, and 600 of X10GoldDuration, which is not; starter_pack stands twice; gem_pack_1 is
    // left out. No subscription handler is set, so that part of the check adds nothing.
    Write({{"Inventory",
            Asset("Inventory",
                  {{"products",
                    {{{"id", "vip"}, {"productType", "Subscription"},
                      {"bonuses", {{{"type", "PermanentGoldMultiplier"}, {"amount", 2}},
                                   {{"type", "X10GoldDuration"}, {"amount", 600}}}}},
                     {{"id", "starter_pack"}},
                     {{"id", "starter_pack"}}}}})},
           {"VIPConfig", Asset("VIPConfig", {{"remindInterval", {{"ticks", 0}}}})}});
    // The order is part of the expectation: product lines come in catalogue order, and the missing
    // ids follow after the loop over the products.
    EXPECT_EQ(ContentCheck::CheckInventory(*Engine::Resources::Load<Inventory>("Inventory")),
              (std::vector<std::string>{"the subscription vip carries a timed bonus",
                                        "the product id starter_pack is used twice",
                                        "the catalogue lacks gem_pack_1"}));
    // A tick count of exactly 0 tests the boundary of the rule.
    EXPECT_EQ(ContentCheck::CheckVip(*Engine::Resources::Load<VIPConfig>("VIPConfig")),
              std::vector<std::string>{"the VIP remind interval is not above 0"});
}

TEST_F(ContentRulesTest, SubscriptionHandlerAndOfferRulesAreReported) {
    Files files = SoundWorld();
    files["Provider"] = Asset("Vesk.DailyRewardProvider", Json::object());
    // Each counter breaks one rule and keeps the other: the daily one has a provider but an
    // interval of 0 ticks, the weekly one has 10 ticks but no provider. The handler's product
    // exists in the catalogue but is a NonConsumable, which tests the kind and not the lookup.
    files["Handler"] = Asset("Vesk.SubscriptionHandler",
                             {{"productId", "starter_pack"},
                              {"dailyReward", {{"key", "d"}, {"rewardProvider", "Provider"}, {"interval", {{"ticks", 0}}}}},
                              {"weeklyReward", {{"key", "w"}, {"interval", {{"ticks", 10}}}}}});
    // The ids that CheckInventory requires are all present, so only the handler's problems remain
    // in the result.
    files["Inventory"] = Asset("Inventory", {{"subscriptionHandler", "Handler"},
                                             {"products", {{{"id", "vip"}, {"productType", "Subscription"}},
                                                           {{"id", "starter_pack"}, {"productType", "NonConsumable"}},
                                                           {{"id", "gem_pack_1"}}}}});
    // The product id is in no catalogue entry, and the target is an asset that loads but is a
    // BoosterManager, so the trigger rule fails on the type and not on a broken reference.
    files["W/Offer"] = Asset("ProductOffer", {{"key", "same"}, {"productId", "ghost_pack"},
                                              {"triggerCondition", {{"target", "W/Boosters"}}}});
    files["W/Offers"] = Asset("OfferManager", {{"specialOffer", "W/Offer"}});
    Fields(files, "W/World")["offerManager"] = "W/Offers";
    // Copied after offerManager was set, so both worlds refer to the same W/Offers and, through
    // it, to the same offer.
    files["V/World"] = files["W/World"];
    Fields(files, "V/World")["dataName"] = "v.dat";
    // Two plain strings in braces make a JSON array, not an object, so this lists two worlds.
    Fields(files, "Universe")["allWorlds"] = {"W/World", "V/World"};
    Write(files);
    const Inventory* inventory = Engine::Resources::Load<Inventory>("Inventory");
    ASSERT_NE(inventory, nullptr);
    // The product line comes first, then the daily counter and then the weekly one, following the
    // order in CheckInventory.
    EXPECT_EQ(ContentCheck::CheckInventory(*inventory),
              (std::vector<std::string>{"the subscription handler's product starter_pack is not a subscription",
                                        "the reward counter d has no interval above 0",
                                        "the reward counter w has no reward provider"}));
    // The single offer is visited once per world. The first visit gives two lines; the second
    // finds the key "same" already taken, which is tested before the other rules, and then repeats
    // the two.
    EXPECT_EQ(ContentCheck::CheckOffers(*Engine::Resources::Load<Universe>("Universe"), *inventory),
              (std::vector<std::string>{"W/Offer sells ghost_pack, which the catalogue lacks",
                                        "W/Offer's trigger target is not an offer trigger",
                                        "two offers share the key same", "W/Offer sells ghost_pack, which the catalogue lacks",
                                        "W/Offer's trigger target is not an offer trigger"}));
}

}  // namespace
