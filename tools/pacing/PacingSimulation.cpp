/*
 * Plays the real game scene headless with a simulated player and answers questions about its
 * pacing from the record. Run prepares process-wide state (a temporary document folder, a fixed
 * clock, a log sink), lets Game boot the scene and play it second by second, and puts the state
 * back whether or not the play throws. In each second popups are closed, income and affordability
 * are noted, and purchases follow until the player's rule picks nothing. The Result methods read
 * only that record, which is indexed by second or ordered by time, over windows that include their
 * start and exclude their end. Runs share the engine, the clock and the settings, so two must not
 * overlap in one process.
 */
#include "tools/pacing/PacingSimulation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

#include <fmt/format.h>

#include "content/scenes/GameRegistration.h"
#include "content/scenes/GameScene.h"
#include "economy/items/Aspect.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/parameters/Parameters.h"
#include "economy/settings/Settings.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "services/store/Store.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/pool/Pool.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Log.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/HeadlessRunner.h"
#include "platform/sdk/AnalyticsPlatformSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "services/analytics/Analytics.h"
#include "platform/time/Time.h"
#include "services/store/Inventory.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/PopupContainer.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/popups/TopPopupController.h"
#include "ui/popups/UpgradeCongratzPopup.h"

namespace Pacing {
namespace {

// Binary-exact and below the engine's 1/3 s cap: four frames make each one-second tick.
constexpr double kFrame = 0.25;
// Must stay in step with kFrame and kTicksPerFrame: 4 frames of 0.25 s make one second, and each
// frame moves the device clock by the same 0.25 s. Changing one alone would let engine time and
// device time drift apart.
constexpr int kFramesPerSecond = 4;
constexpr std::int64_t kTicksPerFrame = 2'500'000;  // 0.25 s in device-clock ticks
// Things that earn nothing are bought once they cost at most this many seconds of income.
constexpr double kDecorationSeconds = 60.0;
// A guard against a purchase loop that would never end within one second.
constexpr int kMaxPurchasesPerSecond = 100'000;

// A null node reads as 0, so a missing multiplier turns an offer's gain into 0 instead of crashing
// the run.
double Plain(const Vesk::ParameterPtr& node) { return node ? node->Value().Value() : 0.0; }

template <class T>
double Plain(const std::shared_ptr<T>& node) {
    return node ? node->Value().Value() : 0.0;
}

// Takes the resource name, or the asset's name when there is none, and keeps what follows the last
// slash: "a/b/c" gives "c". Rooms are matched to result.secondRoom by this form, so both sides of
// that comparison must come from here.
std::string ShortName(const Engine::Asset& asset) {
    const std::string& name = asset.resourceName().empty() ? asset.name() : asset.resourceName();
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// One thing the screens offer, with what it costs and what it would add to the income.
struct Offer {
    Kind kind = Kind::Generator;
    // Borrowed from the world, not owned. An offer describes the state it was computed from, so
    // Decide builds the list anew after a purchase.
    Engine::Asset* item = nullptr;
    // For a locked aspect this is the unlock alone; BuyOne adds the price of the first generator
    // where it needs the sum.
    double cost = 0.0;
    double gain = 0.0;       // income per second it adds (0 for things that earn nothing)
    bool affordable = false;
    bool free = false;       // a video level
    // For a locked aspect: the aspect's first generator bought right after it.
    Generator* first = nullptr;
};

// Keeps references to the caller's options and result, so both must outlive it. Boot has to come
// before Play: it loads the world and fills the generator rows that purchases look up.
class Game {
public:
    Game(const Options& options, Result& result) : options(options), result(result) {}

    void Boot();
    void Play();

private:
    // Throws instead of returning null, so the other methods can use the world unchecked. It is
    // looked up on each call and not kept.
    Vesk::World& CurrentWorld() const {
        Vesk::World* world = Universe::Instance() ? Universe::Instance()->World() : nullptr;
        if (!world) throw std::runtime_error("the universe has no current world");
        return *world;
    }
    double Gold() const { return CurrentWorld().Gold().Value(); }
    double Income() const { return Plain(CurrentWorld().FinalIncomeParam()); }
    // What the whole world multiplies an aspect's income by.
    double WorldFactor() const;
    // Only unlocked aspects offer generators, so their unlocked factor is 1 here.
    static double AspectFactor(const Aspect& aspect) { return Plain(aspect.IncomeMultiplier()); }

    std::vector<Offer> Offers() const;
    void Decide(std::int64_t second);
    bool BuyOne(std::int64_t second, const std::vector<Offer>& offers);
    void Buy(std::int64_t second, const Offer& offer);
    void ShowRoomOf(const Generator& generator);
    void Record(std::int64_t second, Kind kind, const Engine::Asset& item, double cost, bool fresh);
    void KeepPowerUps();
    void ClosePopups();
    void CoverCongratulation();
    void Sample(int minute);

    const Options& options;
    Result& result;
    // Set once the idle player has made its single paid purchase.
    bool idleDone = false;
    // Position of each generator's row in result.generators. Positions stay valid while that
    // vector grows, which pointers to its rows would not. Buy uses at(), so a generator Boot did
    // not list throws.
    std::map<const Generator*, std::size_t> generatorRows;
    // The congratulation covered last; without it the check after each frame would cover the same
    // one again.
    Engine::Ref<Popup> covered;
};

// Derives the factor from the finished figures: a base income of 50 and a final income of 150 give
// 3. While the base is 0 the quotient says nothing, so the world's multiplier parameter is read
// instead.
double Game::WorldFactor() const {
    Vesk::World& world = CurrentWorld();
    const double base = Plain(world.Parameters()->BaseIncome());
    if (base > 0.0) return Income() / base;
    return Plain((*world.Parameters())["IncomeMultiplier"]);
}

std::vector<Offer> Game::Offers() const {
    Vesk::World& world = CurrentWorld();
    const Vesk::SecuredDouble gold = world.Gold();
    const double worldFactor = WorldFactor();
    std::vector<Offer> offers;

    for (Aspect* aspect : world.Aspects()) {
        if (!aspect) continue;
        if (!aspect->IsUnlocked().value()) {
            // The locked tab: its unlock earns through the generator it opens.
            Offer offer{Kind::Aspect, aspect, aspect->unlockCost.Value()};
            offer.affordable = gold >= aspect->unlockCost;
            // Values the unlock as the first generator at level 1. An aspect without generators
            // keeps a gain of 0, and the payback and saver players then never choose it.
            if (!aspect->SortedGenerators().empty()) {
                Generator* first = aspect->SortedGenerators().front().Get();
                offer.first = first;
                offer.gain = first->GetValue(1).Value() * Plain(first->Parameters().IncomeMultiplier()) *
                             Plain(aspect->IncomeMultiplier()) * worldFactor;
            }
            offers.push_back(offer);
            continue;
        }
        const double aspectFactor = AspectFactor(*aspect) * worldFactor;
        for (const auto& ref : aspect->SortedGenerators()) {
            Generator* generator = ref.Get();
            if (!generator || generator->MaxUpgraded() || !generator->IsAvailable().value()) continue;
            const int level = generator->CurrentLevel();
            // Only the step to the next level counts: a value of 30 now and 40 at the next level
            // add 10. At level 0 there is nothing to subtract, so the whole first value counts.
            const double added =
                generator->GetValue(level + 1).Value() - (level >= 1 ? generator->GetValue(level).Value() : 0.0);
            Offer offer{Kind::Generator, generator, generator->Price().Value()};
            offer.gain = added * Plain(generator->Parameters().IncomeMultiplier()) * aspectFactor;
            offer.affordable = generator->CanBuyNextUpgrade();
            offers.push_back(offer);
        }
    }

    if (BoosterManager* manager = world.BoosterManager()) {
        for (const auto& ref : manager->DisplayBoosters()) {
            Booster* booster = ref.Get();
            if (!booster || !booster->Available() || booster->MaxUpgraded()) continue;
            Offer offer{Kind::Booster, booster, booster->Price().Value()};
            if (booster->VideoRequired()) {
                // Without video boosters the level is left out altogether, not listed as
                // unaffordable.
                if (!options.videoBoosters) continue;
                offer.free = true;
                offer.cost = 0.0;
                offer.affordable = true;
            } else {
                offer.affordable = booster->CanBuyNextUpgrade();
            }
            const int level = booster->CurrentLevel();
            // A booster not yet bought counts as a factor of 1, which also keeps the division
            // below away from level 0.
            const double before = level >= 1 ? booster->GetValue(level).Value() : 1.0;
            const double after = booster->GetValue(level + 1).Value();
            // A generator's final income is taken to include the present factor, so the gain is
            // the relative rise: 100 per second with a factor going from 2 to 3 adds 100 * (3 / 2
            // - 1) = 50. A target that is neither a generator nor an aspect leaves the gain at 0.
            if (auto* generator = dynamic_cast<Generator*>(booster->target.Get())) {
                const Aspect* aspect = dynamic_cast<const Aspect*>(generator->Manager().Get());
                const double aspectFactor = aspect ? AspectFactor(*aspect) : 1.0;
                offer.gain = Plain(generator->IncomeFinal()) * (after / before - 1.0) * aspectFactor * worldFactor;
            } else if (auto* aspect = dynamic_cast<Aspect*>(booster->target.Get())) {
                // An aspect's boosters add their excess over 1.
                offer.gain = Plain(aspect->GeneratorsIncome()) * (after - before) * worldFactor;
            }
            offers.push_back(offer);
        }
    }

    if (LivingLife* living = world.LivingLife()) {
        for (const auto& ref : living->SortedEnvs()) {
            LivingEnv* env = ref.Get();
            if (!env) continue;
            if (!env->IsUnlocked().value()) {
                if (!env->IsAvailable().value() || env->unlockCost <= 0.0) continue;
                // Rooms, like the furniture below, keep a gain of 0. The payback and saver players
                // therefore reach them only through the rule for things that earn nothing.
                Offer offer{Kind::Room, env, env->unlockCost.Value()};
                offer.affordable = gold >= env->unlockCost;
                offers.push_back(offer);
                continue;
            }
            for (const auto& itemRef : env->items) {
                LivingItem* item = itemRef.Get();
                // Items bought with gems are left out, since the simulated player weighs and
                // spends gold only.
                if (!item || item->MaxUpgraded() || item->BuyWithGem() || !item->IsAvailable().value()) continue;
                Offer offer{Kind::Furniture, item, item->Price().Value()};
                offer.affordable = item->CanUpgrade(gold);
                offers.push_back(offer);
            }
        }
    }
    return offers;
}

// The fresh flag marks what counts as new in the waits: a generator's first level, booster levels,
// and aspect and room unlocks, but not later generator levels or furniture.
void Game::Record(std::int64_t second, Kind kind, const Engine::Asset& item, double cost, bool fresh) {
    result.purchases.push_back(Purchase{second, kind, ShortName(item), cost, fresh});
}

void Game::ShowRoomOf(const Generator& generator) {
    const Aspect* aspect = generator.Aspect();
    auto* rooms = aspect ? Engine::Object::FindObjectOfType<RoomController>() : nullptr;
    if (!rooms) return;
    for (AbstractRoom* room : rooms->AllRooms()) {
        // The cast goes through int, so it relies on the two enums giving the same number to an
        // aspect and its room. Reordering one of them would show the wrong room.
        if (room && room->roomType() == static_cast<RoomType>(static_cast<int>(aspect->AspectType()))) {
            if (!room->isActiveRoom()) rooms->ActivateRoom(room);
            return;
        }
    }
}

void Game::Buy(std::int64_t second, const Offer& offer) {
    Vesk::World& world = CurrentWorld();
    switch (offer.kind) {
        case Kind::Generator: {
            auto* generator = static_cast<Generator*>(offer.item);
            // Read before the upgrade, which raises the level; afterwards a first purchase could
            // no longer be told from a later one.
            const bool fresh = generator->CurrentLevel() == 0;
            const auto plan = generator->GetUpgrades(world.Gold(), 1);
            // The plan is made with the gold of this moment. If not even one level is within
            // reach, nothing is spent, shown or recorded.
            if (plan.first <= 0) return;
            // A generator is bought on its aspect's page, which shows that aspect's room (a new
            // stage is celebrated there).
            ShowRoomOf(*generator);
            // BulkUpgrades returns what the levels cost but does not take it; the gold is paid
            // separately on the next line.
            const Vesk::SecuredDouble cost = generator->BulkUpgrades(static_cast<std::int32_t>(plan.first));
            world.SpendGold(cost);
            Record(second, Kind::Generator, *generator, cost.Value(), fresh);
            GeneratorTimes& row = result.generators[generatorRows.at(generator)];
            // Kept from the first time only. A generator with a single level can get both times
            // from the same purchase.
            if (fresh && !row.unlocked) row.unlocked = second;
            if (generator->MaxUpgraded() && !row.maxed) row.maxed = second;
            break;
        }
        case Kind::Booster: {
            auto* booster = static_cast<Booster*>(offer.item);
            double cost = 0.0;
            if (!booster->VideoRequired()) {
                // Taken before the upgrade because the price belongs to the current level; read
                // afterwards, it would be that of the next one. Furniture below follows the same
                // order.
                const Vesk::SecuredDouble price = booster->Price();
                world.SpendGold(price);
                cost = price.Value();
            }
            booster->UpgradeOrUnlock();
            Record(second, Kind::Booster, *booster, cost, true);
            break;
        }
        case Kind::Aspect: {
            auto* aspect = static_cast<Aspect*>(offer.item);
            world.SpendGold(aspect->unlockCost);
            aspect->IsUnlocked().SetValue(true);
            Record(second, Kind::Aspect, *aspect, aspect->unlockCost.Value(), true);
            if (aspect == world.AspectCareer() && !result.careerUnlock) result.careerUnlock = second;
            if (aspect == world.AspectSocial() && !result.socialUnlock) result.socialUnlock = second;
            break;
        }
        case Kind::Room: {
            auto* env = static_cast<LivingEnv*>(offer.item);
            world.SpendGold(env->unlockCost);
            env->IsUnlocked().SetValue(true);
            // Moves the player into the room just bought.
            if (LivingLife* living = world.LivingLife()) living->SwitchEnv(env);
            Record(second, Kind::Room, *env, env->unlockCost.Value(), true);
            if (ShortName(*env) == result.secondRoom && !result.secondRoomUnlock) result.secondRoomUnlock = second;
            break;
        }
        case Kind::Furniture: {
            auto* item = static_cast<LivingItem*>(offer.item);
            const Vesk::SecuredDouble price = item->Price();
            world.SpendGold(price);
            item->Upgrade();
            item->Select(true, true);
            Record(second, Kind::Furniture, *item, price.Value(), false);
            break;
        }
    }
}

// One purchase by the player's rule; false when the player buys nothing more this second.
bool Game::BuyOne(std::int64_t second, const std::vector<Offer>& offers) {
    const Offer* chosen = nullptr;
    // Compares gain per cost without dividing, so a cost of 0 does no harm. A gain of 2 for 10
    // against 3 for 30 compares 2 * 30 = 60 with 3 * 10 = 30, and the first wins.
    auto better = [](const Offer& a, const Offer& b) { return a.gain * b.cost > b.gain * a.cost; };
    const double income = Income();

    // Video levels cost nothing: every player with videos takes them first.
    for (const Offer& offer : offers) {
        if (offer.free) {
            Buy(second, offer);
            return true;
        }
    }

    switch (options.player) {
        case Player::Idle:
            // Reached after the video levels above, so an idle player who has made the one
            // purchase still takes those.
            if (idleDone) return false;
            [[fallthrough]];
        case Player::Greedy:
            for (const Offer& offer : offers) {
                // The cheapest affordable offer wins whatever it earns; on equal cost the earlier
                // one in the list stays.
                if (offer.affordable && (!chosen || offer.cost < chosen->cost)) chosen = &offer;
            }
            // Set only when something was found, so the idle player keeps looking until its first
            // purchase is possible.
            if (options.player == Player::Idle && chosen) idleDone = true;
            break;
        case Player::Payback:
        case Player::Saver: {
            // Things that earn nothing go before investments once they are cheap: at an income of
            // 5 per second the limit is 300 gold. The first match in list order is taken, not the
            // cheapest. Aspects are excluded even with a gain of 0.
            for (const Offer& offer : offers) {
                if (offer.gain <= 0.0 && offer.kind != Kind::Aspect && offer.affordable &&
                    offer.cost <= kDecorationSeconds * income) {
                    chosen = &offer;
                    break;
                }
            }
            if (chosen) break;
            const Offer* best = nullptr;
            for (const Offer& offer : offers) {
                if (offer.gain <= 0.0) continue;
                // A locked aspect is paid together with its first generator.
                const double cost = offer.first ? offer.cost + offer.first->Price().Value() : offer.cost;
                const bool canPay = offer.first ? Gold() >= cost : offer.affordable;
                // This is where the two players part: payback ranks only what can be paid now,
                // while the saver ranks everything that earns.
                if (options.player == Player::Payback && !canPay) continue;
                Offer priced = offer;
                priced.cost = cost;
                if (!best || better(priced, *best)) {
                    best = &offer;
                    // A best offer that is out of reach clears the choice, even if a weaker one
                    // was affordable. That is how the saver buys nothing and lets the gold add up.
                    chosen = canPay ? &offer : nullptr;
                }
            }
            break;
        }
    }
    if (!chosen) return false;
    Buy(second, *chosen);
    // Asked again after the unlock, because gold has been spent and the generator's state may have
    // changed. This holds for all players, and the second purchase is recorded as one of its own.
    // The pointer into offers is still valid: Decide replaces the list only after this call
    // returns.
    if (chosen->first && chosen->first->CanBuyNextUpgrade()) {
        Offer first{Kind::Generator, chosen->first, chosen->first->Price().Value()};
        Buy(second, first);
    }
    return true;
}

// Closes one layer from the top down. The offline popup is collected (its close button); every
// other popup is dismissed at once, which pays a congratulation's bonus in its dismissal.
template <class Controller>
int CloseLayer(Controller* controller, int& congratulations) {
    PopupContainer* layer = controller ? controller->Container() : nullptr;
    if (!layer) return 0;
    int closed = 0;
    // Closing a popup can bring up another in the same layer, so the current one is asked for
    // again each time. The bound ends a chain of popups that keep opening new ones.
    for (int guard = 0; guard < 64; ++guard) {
        Popup* top = layer->Current();
        if (!top) break;
        if (dynamic_cast<UpgradeCongratzPopup*>(top)) ++congratulations;
        if (auto* offline = dynamic_cast<OfflineCashPopup*>(top)) {
            offline->Close();
        } else {
            top->Dismiss(false, 0.2f);
        }
        ++closed;
        if (layer->Current() == top) break;  // a popup that refuses to close stays for the next second
    }
    return closed;
}

// The top layer goes first, the same order from the top down that is used within a layer.
void Game::ClosePopups() {
    result.popupsClosed += CloseLayer(TopPopupController::Instance(), result.congratulations);
    result.popupsClosed += CloseLayer(PopupController::Instance(), result.congratulations);
}

void Game::CoverCongratulation() {
    PopupController* popups = PopupController::Instance();
    Popup* top = popups ? popups->Current() : nullptr;
    // The cast of a null popup is null, so an empty layer returns here too.
    if (!dynamic_cast<UpgradeCongratzPopup*>(top) || covered.Get() == top) return;
    covered = Engine::Ref<Popup>(top);
    // Covered and paused: the player closes the cover first and then the congratulation.
    ++result.congratulationsCovered;
    popups->Show<SettingsPopup>(true, Engine::Any(), false, true);
}

// Adds exactly one entry to income and one to affordable, which makes their index the second; the
// Result methods depend on that. Popups are closed before the figures are taken, so a bonus paid
// on closing is already in them, while this second's purchases are not.
void Game::Decide(std::int64_t second) {
    KeepPowerUps();
    ClosePopups();
    result.income.push_back(Income());
    std::vector<Offer> offers = Offers();
    // Video levels do not count, so a second in which only they are on offer is still a dead one
    // for LongestDeadStretch.
    const bool any = std::any_of(offers.begin(), offers.end(), [](const Offer& o) { return o.affordable && !o.free; });
    result.affordable.push_back(any);
    Vesk::World& world = CurrentWorld();
    // Notes when the gold first covers the room, whether or not the player buys it; the unlock
    // itself is timed in Buy.
    if (!result.secondRoomAffordable) {
        if (LivingLife* living = world.LivingLife()) {
            for (const auto& env : living->SortedEnvs()) {
                if (env && ShortName(*env) == result.secondRoom && world.Gold() >= env->unlockCost) {
                    result.secondRoomAffordable = second;
                }
            }
        }
    }
    // A purchase changes gold, prices and gains, so the offers are computed again before the next
    // choice.
    for (int i = 0; i < kMaxPurchasesPerSecond; ++i) {
        if (!BuyOne(second, offers)) break;
        offers = Offers();
    }
}

// Looks once per second and switches the power-up on again as soon as it has run out, so with this
// option it is nearly always active.
void Game::KeepPowerUps() {
    if (!options.videoGold) return;
    if (Vesk::PowerUpManager* manager = CurrentWorld().PowerUpManager()) {
        Vesk::PowerUp* gold = manager->goldPowerUp.Get();
        if (gold && !gold->Activated()) gold->Activate();
    }
}

void Game::Sample(int minute) { result.samples.push_back(Pacing::Sample{minute, Gold(), Income()}); }

void Game::Boot() {
    Engine::Resources::SetRoot(options.resources);
    GameRegistration::RegisterAll();
    GameScene::Register();
    GameScene::MakeExecutors();
    // The start-up has every analytics client ready before the game scene: the events of the
    // play (a special offer starting) reach them as on the device.
    Engine::Sdk::SocialSdk::SetInitialized(true);
    Engine::Sdk::AnalyticsPlatformSdk::SetInitializedByPublisher(true);
    Analytics::Initialize(false, {});
    // Waits at most ten frames, 2.5 s of engine time, and then goes on without an error even if
    // the clients are not ready.
    for (int frame = 0; frame < 10 && !Analytics::IsInitialized(); ++frame) Engine::HeadlessRunner::Step(kFrame);
    // A first launch of an installation with the character choice; the player picks the world.
    Configuration::SetRemoteConfigSource([](std::string_view, std::int32_t) { return 2; });
    Configuration::SetSelectedGender(options.worldIndex);
    Configuration::Initialize();
    Engine::SceneManager::LoadScene(GameScene::Name);

    Vesk::World& world = CurrentWorld();
    // Ends the run rather than report figures under the wrong world.
    if (world.Index() != options.worldIndex) throw std::runtime_error("the chosen world did not start");
    // Keeps the part before the first dot; a name without a dot stays whole.
    result.world = world.dataName.substr(0, world.dataName.find('.'));
    for (Aspect* aspect : world.Aspects()) {
        if (!aspect) continue;
        for (const auto& ref : aspect->SortedGenerators()) {
            if (!ref) continue;
            // The size before the push is the position the new row is about to take, so this line
            // has to come first.
            generatorRows[ref.Get()] = result.generators.size();
            result.generators.push_back(
                GeneratorTimes{ShortName(*ref), ShortName(*aspect), ref->MaxLevel().Value(), 0, {}, {}});
        }
    }
    // The room is remembered by its short name, so that Decide can time when it becomes affordable
    // and Buy when it is bought. The size check keeps index 1 valid.
    if (LivingLife* living = world.LivingLife(); living && living->SortedEnvs().size() > 1) {
        result.secondRoom = ShortName(*living->SortedEnvs()[1]);
    }
    if (options.starterPack) {
        // The pack goes straight to the controller that grants it. A missing inventory, product or
        // controller leaves it out without an error.
        if (Inventory* inventory = Inventory::Instance()) {
            if (Inventory::Product* pack = inventory->Find("starter_pack")) {
                if (UniverseController* controller = UniverseController::Current()) controller->HandleBuyPack(*pack);
            }
        }
    }
}

void Game::Play() {
    const auto total = static_cast<std::int64_t>(std::llround(options.seconds));
    std::size_t nextSample = 0;
    // A sorted copy, because the sampling below only moves forward through the minutes.
    std::vector<int> minutes = options.sampleMinutes;
    std::sort(minutes.begin(), minutes.end());
    // Nobody sees the run: the interface's layout and draw list are not kept up (the player's
    // choices come from the economy and the views' data, not from where things are drawn).
    Engine::FrameLoop::SetDrawn(false);
    // The controller's routine paid the first tick when the scene started: second 0.
    for (std::int64_t second = 0; second < total; ++second) {
        if (second > 0) {
            for (int f = 0; f < kFramesPerSecond; ++f) {
                // The device clock moves before the frame runs, so the frame's code already sees
                // the new time.
                Engine::DeviceClock::Advance(Engine::TimeSpan(kTicksPerFrame));
                Engine::HeadlessRunner::Step(kFrame);
                // Checked after each frame, not once per second: a congratulation has to be
                // covered before the next Decide closes it.
                if (options.coverCongratulations) CoverCongratulation();
            }
        }
        Decide(second);
        // A sample is taken after that second's purchases. Minute m belongs to second 60 * m, so a
        // run of 3600 s ends at second 3599 and has no sample for minute 60. A negative minute is
        // skipped.
        while (nextSample < minutes.size() && static_cast<std::int64_t>(minutes[nextSample]) * 60 <= second) {
            if (static_cast<std::int64_t>(minutes[nextSample]) * 60 == second) Sample(minutes[nextSample]);
            ++nextSample;
        }
    }
    result.seconds = total;
    result.finalGold = Gold();
    result.finalIncome = Income();
    // Rows are created with level 0; their final levels are filled in only here.
    for (const auto& [generator, row] : generatorRows) result.generators[row].level = generator->CurrentLevel();
}

// The process-wide state a run changes, set back before and after it.
void ResetEngine() {
    Engine::Pool::ResetForTests();
    // The engine's reset also forgets the store, whose pointers into the catalogue asset must go
    // before the assets do, or the next run's first screen reads the freed catalogue.
    Engine::ResetForTests();
    Engine::Resources::ResetForTests();
    Engine::PlayerPrefs::ResetForTests();
}

class TempFolder {
public:
    TempFolder() {
        // Together with the process id this gives each folder its own name, within a process and
        // across processes running at once.
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               fmt::format("idle-pacing-{}-{}", static_cast<long>(::getpid()), counter++);
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // The overload with an error code does not throw on a file system failure, which matters
        // in a destructor that may run while an exception is passing.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

// Matches the exact lower-case words that PlayerName returns, so the two functions must change
// together. Other text gives no player.
std::optional<Player> ParsePlayer(std::string_view text) {
    if (text == "greedy") return Player::Greedy;
    if (text == "payback") return Player::Payback;
    if (text == "saver") return Player::Saver;
    if (text == "idle") return Player::Idle;
    return std::nullopt;
}

std::string_view PlayerName(Player player) {
    switch (player) {
        case Player::Greedy: return "greedy";
        case Player::Payback: return "payback";
        case Player::Saver: return "saver";
        case Player::Idle: return "idle";
    }
    return "?";
}

Result Run(const Options& options) {
    Result result;
    result.player = options.player;
    // Declared before the play starts, so the folder is deleted only after restore has pointed
    // DocumentFolder away from it.
    TempFolder documents;
    ResetEngine();
    // The game's own lines would drown the report; its errors are kept in the result instead.
    Engine::Log::SetConsoleEnabled(false);
    std::mutex errorsMutex;
    // The sink refers to locals of this function and must be removed before they go, on the normal
    // way out and on the failing one. The mutex covers errors logged from other threads.
    const int sink = Engine::Log::AddSink([&](const Engine::LogEntry& entry) {
        if (entry.level != Engine::LogLevel::Error) return;
        // The run watches no advert: an interstitial opportunity (after every congratulation)
        // finding none is the expected outcome, not a fault of the play.
        if (entry.message.find("No Interstitial to Show") != std::string::npos) return;
        const std::lock_guard<std::mutex> lock(errorsMutex);
        result.errors.push_back(entry.message);
    });
    auto restore = [&] {
        ResetEngine();
        Engine::DeviceClock::UseSystemClock();
        Engine::DocumentFolder::Reset();
        Engine::Log::RemoveSink(sink);
        Engine::Log::SetConsoleEnabled(true);
    };
    Engine::DocumentFolder::SetFromCommandLine(documents.path);
    Engine::DeviceClock::SetLocalOffset(Engine::TimeSpan());
    // A fixed start and a zero offset keep the result independent of the day, the hour and the
    // time zone of the machine.
    Engine::DeviceClock::SetUtcNow(Engine::DateTime(2024, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc));
    try {
        // Lives only inside the try block, so its handle on a popup is gone before restore resets
        // the engine, also after an exception.
        Game game(options, result);
        game.Boot();
        game.Play();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return result;
}

// Longest run of seconds in which nothing could be bought, with the window cut to the recorded
// seconds. The entries yes, no, no, yes, no give 2.
std::int64_t Result::LongestDeadStretch(std::int64_t from, std::int64_t to) const {
    std::int64_t longest = 0;
    std::int64_t run = 0;
    const auto end = std::min<std::int64_t>(to, static_cast<std::int64_t>(affordable.size()));
    for (std::int64_t s = std::max<std::int64_t>(from, 0); s < end; ++s) {
        run = affordable[static_cast<std::size_t>(s)] ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// The time from the window's start to the first new thing and from the last one to its end count
// as waits too. With new purchases at 10 and 70 in a window from 0 to 100, the waits are 10, 60
// and 30, and the answer is 60. The early break relies on purchases being in time order.
std::int64_t Result::LongestWaitForNew(std::int64_t from, std::int64_t to) const {
    std::int64_t last = from;
    std::int64_t longest = 0;
    for (const Purchase& purchase : purchases) {
        if (!purchase.fresh || purchase.second < from) continue;
        if (purchase.second >= to) break;
        longest = std::max(longest, purchase.second - last);
        last = purchase.second;
    }
    return std::max(longest, std::min(to, seconds) - last);
}

// Measures as LongestWaitForNew does, but only first generator levels and aspect unlocks end a
// wait; boosters and rooms do not.
std::int64_t Result::LongestWaitForOpening(std::int64_t from, std::int64_t to) const {
    std::int64_t last = from;
    std::int64_t longest = 0;
    for (const Purchase& purchase : purchases) {
        const bool opening = purchase.fresh && (purchase.kind == Kind::Generator || purchase.kind == Kind::Aspect);
        if (!opening || purchase.second < from) continue;
        if (purchase.second >= to) break;
        longest = std::max(longest, purchase.second - last);
        last = purchase.second;
    }
    return std::max(longest, std::min(to, seconds) - last);
}

// Purchases within one second count as one moment. A wait belongs to the window in which it ends,
// even if it began earlier: purchases at 5, 5, 20 and 50 with a window from 10 to 60 give 15 and
// 30. The first purchase of the run ends no wait.
std::vector<std::int64_t> Result::Waits(std::int64_t from, std::int64_t to) const {
    std::vector<std::int64_t> waits;
    std::optional<std::int64_t> previous;
    for (const Purchase& purchase : purchases) {
        if (previous && purchase.second == *previous) continue;
        if (previous && purchase.second >= from && purchase.second < to) waits.push_back(purchase.second - *previous);
        previous = purchase.second;
    }
    return waits;
}

std::int64_t Result::MedianWait(std::int64_t from, std::int64_t to) const {
    std::vector<std::int64_t> waits = Waits(from, to);
    if (waits.empty()) return 0;
    // For an even count this is the upper of the two middle values: 3, 5, 8 and 13 give 8.
    const auto middle = waits.begin() + static_cast<std::ptrdiff_t>(waits.size() / 2);
    std::nth_element(waits.begin(), middle, waits.end());
    return *middle;
}

std::int64_t Result::LongestWait(std::int64_t from, std::int64_t to) const {
    const std::vector<std::int64_t> waits = Waits(from, to);
    std::int64_t longest = waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end());
    // A stretch still open at the end of the window counts as well.
    std::optional<std::int64_t> last;
    for (const Purchase& purchase : purchases) {
        if (purchase.second < to) last = purchase.second;
    }
    const std::int64_t end = std::min(to, seconds);
    // The open stretch is counted from the window's start if the last purchase lies before it.
    // With the last purchase at 3000 and a window from 3600 to 7200, it is 3600, not 4200.
    if (end > from) longest = std::max(longest, end - std::max(from, last.value_or(from)));
    return longest;
}

std::int64_t Result::WorstHourlyMedianWait(int fromHour, int toHour) const {
    std::int64_t worst = 0;
    // Only hours the run completed are judged: 9000 s cover hours 0 and 1, and the half hour after
    // them is ignored.
    for (int h = fromHour; h < toHour && static_cast<std::int64_t>(h + 1) * 3600 <= seconds; ++h) {
        const std::int64_t from = static_cast<std::int64_t>(h) * 3600;
        const std::vector<std::int64_t> waits = Waits(from, from + 3600);
        // An hour without two purchases waited the whole hour.
        worst = std::max(worst, waits.empty() ? std::int64_t{3600} : MedianWait(from, from + 3600));
    }
    return worst;
}

// Compares the income at the start of each hour with that one hour later and keeps the smallest
// ratio. A start without income counts as 0, the slowest there is. Both ends need an entry, so a
// run of exactly 3600 s gives no value.
std::optional<double> Result::SlowestHourlyGrowth(int fromHour, int toHour) const {
    std::optional<double> slowest;
    for (int h = fromHour; h < toHour; ++h) {
        const auto start = static_cast<std::size_t>(h) * 3600;
        const std::size_t end = start + 3600;
        if (end >= income.size()) break;
        const double growth = income[start] > 0.0 ? income[end] / income[start] : 0.0;
        slowest = std::min(slowest.value_or(growth), growth);
    }
    return slowest;
}

std::vector<int> Result::PerWindow(std::int64_t window, bool freshOnly) const {
    // Rounds up so that a partial last window has its own count: 130 s in windows of 60 give (130
    // + 59) / 60 = 3. The window must be positive.
    std::vector<int> counts(static_cast<std::size_t>((seconds + window - 1) / window), 0);
    for (const Purchase& purchase : purchases) {
        if (freshOnly && !purchase.fresh) continue;
        const auto index = static_cast<std::size_t>(purchase.second / window);
        if (index < counts.size()) ++counts[index];
    }
    return counts;
}

// Only minutes asked for in the options and reached by the run have a sample; there is no
// interpolation.
std::optional<double> Result::IncomeAt(int minute) const {
    for (const Sample& sample : samples) {
        if (sample.minute == minute) return sample.income;
    }
    return std::nullopt;
}

// The second by which the last generator was opened. One that was never opened, or an empty list,
// leaves no answer; AllMaxed works the same way for the highest level.
std::optional<std::int64_t> Result::LastGeneratorUnlock() const {
    std::optional<std::int64_t> last;
    for (const GeneratorTimes& row : generators) {
        if (!row.unlocked) return std::nullopt;
        last = std::max(last.value_or(0), *row.unlocked);
    }
    return last;
}

std::optional<std::int64_t> Result::AllMaxed() const {
    std::optional<std::int64_t> last;
    for (const GeneratorTimes& row : generators) {
        if (!row.maxed) return std::nullopt;
        last = std::max(last.value_or(0), *row.maxed);
    }
    return last;
}

// Hours appear only from 3600 s on: 75 gives "1:15" and 3675 gives "1:01:15".
std::string FormatTime(std::optional<std::int64_t> seconds) {
    if (!seconds) return "-";
    const std::int64_t s = *seconds;
    if (s < 3600) return fmt::format("{}:{:02}", s / 60, s % 60);
    return fmt::format("{}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

// Whole numbers below 10,000, three significant digits above: 12,345 becomes "12.3 k" and
// 1,234,567 becomes "1.23 M". A number of 10,000 or more passes the loop at least once, which
// makes unit a valid index. Beyond the last unit the number in front simply grows.
std::string FormatAmount(double value) {
    if (value < 10'000.0) return fmt::format("{:.0f}", value);
    static const char* const units[] = {"k", "M", "G", "T", "P", "E", "Z", "Y"};
    int unit = -1;
    while (value >= 1000.0 && unit < 7) {
        value /= 1000.0;
        ++unit;
    }
    const int decimals = value >= 100.0 ? 0 : value >= 10.0 ? 1 : 2;
    return fmt::format("{:.{}f} {}", value, decimals, units[unit]);
}

}  // namespace Pacing
