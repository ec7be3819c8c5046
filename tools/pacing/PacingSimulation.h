#pragma once
// PacingSimulation: plays the shipped content with a simple scripted player and measures its pace.
//
// Run(options) starts a fresh game the way the executable does (a new document folder, the first
// scene, the configuration with the chosen character, the game scene: both worlds boot and the
// chosen world becomes current), then steps the engine's frames with a delta of 0.25 s, below
// the engine's cap of 1/3 s of game time per frame, so that the controller's one-second income
// routine fires on every fourth frame exactly as it does on the device; nothing is drawn and the
// interface is not laid out (FrameLoop::SetDrawn), which changes no result. The device clock moves
// with game time (power-ups end on it). Once per second of game time, right after the income tick,
// the player looks at what the screens would offer and buys through the calls the views make:
//   generator  Generator::GetUpgrades(gold, 1), BulkUpgrades(count), World::SpendGold(returned)
//   booster    the booster page's DisplayBoosters; World::SpendGold(Price), UpgradeOrUnlock()
//   aspect     World::SpendGold(unlockCost), Aspect::IsUnlocked = true
//   room       World::SpendGold(unlockCost), LivingEnv::IsUnlocked = true, LivingLife::SwitchEnv
//   furniture  World::SpendGold(Price), Upgrade(), Select(true, true)
// Levels that need a video, furniture bought with diamonds and every power-up are left out unless
// the options ask for them.
//
// Popups: at every decision second, before looking at the offers, the player closes every popup of
// both popup layers from the top down: the offline-income popup with its collect button (its amount
// once), every other one at once (a level-up congratulation pays its bonus, 90 s of income taken
// when it opened, exactly once, however it is closed). So a congratulation is paid at the first
// decision after it opened whatever popup came after it, and the order of the popups never changes
// what is bought. No video is watched in a popup.
//
// Players:
//   greedy   buys the cheapest affordable thing, again and again while something is affordable;
//   payback  buys the affordable purchase with the best income gain per gold, again and again;
//   saver    buys the best income gain per gold on offer when it can pay it, else waits for it;
//   idle     makes the cheapest purchase once, then only earns.
// A locked aspect counts, for the payback and saver players, together with its first generator
// (the unlock alone earns nothing). Things that earn nothing (furniture, a room) are bought by the
// payback and saver players once they cost at most a minute of income.
//
// Run() owns the engine while it runs: it resets the engine, the asset registry and the preference
// store before and after, so it must not be called while another scene is in use.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pacing {

enum class Player { Greedy, Payback, Saver, Idle };

std::optional<Player> ParsePlayer(std::string_view text);
std::string_view PlayerName(Player player);

struct Options {
    std::filesystem::path resources;  // content/resources
    int worldIndex = 0;               // 0 man, 1 woman
    Player player = Player::Payback;
    double seconds = 6 * 3600.0;
    // The x2 video gold power-up started again whenever it is not running (a video every 4 h).
    bool videoGold = false;
    // The last level of every gold booster taken when it is offered (a video each).
    bool videoBoosters = false;
    // The starter pack bought before the first second: 150 diamonds and an hour of x10 gold.
    bool starterPack = false;
    // Test knob: another popup (the settings popup) opens over every level-up congratulation the
    // frame it opens, pausing it; the purchases must not change.
    bool coverCongratulations = false;
    // Minutes at which gold and income are sampled.
    std::vector<int> sampleMinutes{1, 2, 3, 5, 10, 15, 20, 30, 45, 60, 90, 120, 180, 240, 300, 360};
};

enum class Kind { Generator, Booster, Aspect, Room, Furniture };

struct Purchase {
    std::int64_t second = 0;
    Kind kind = Kind::Generator;
    std::string item;
    double cost = 0.0;
    bool fresh = false;  // a new generator, aspect, room or any booster level
};

struct Sample {
    int minute = 0;
    double gold = 0.0;
    double income = 0.0;
};

struct GeneratorTimes {
    std::string name;
    std::string aspect;
    int maxLevel = 0;
    int level = 0;  // at the end of the run
    std::optional<std::int64_t> unlocked;
    std::optional<std::int64_t> maxed;
};

struct Result {
    std::string world;
    Player player = Player::Payback;
    std::int64_t seconds = 0;
    std::optional<std::int64_t> careerUnlock;
    std::optional<std::int64_t> socialUnlock;
    std::string secondRoom;
    std::optional<std::int64_t> secondRoomAffordable;
    std::optional<std::int64_t> secondRoomUnlock;
    std::vector<Sample> samples;
    std::vector<Purchase> purchases;
    std::vector<GeneratorTimes> generators;
    // One entry per second: something could be bought at that second (before the player acted).
    std::vector<bool> affordable;
    // One entry per second: the income per second at that second (before the player acted).
    std::vector<double> income;
    // Popups the player closed, level-up congratulations among them, and the congratulations that
    // coverCongratulations covered.
    int popupsClosed = 0;
    int congratulations = 0;
    int congratulationsCovered = 0;
    double finalGold = 0.0;
    double finalIncome = 0.0;
    // Error lines the game logged during the run (the console is quiet while it runs).
    std::vector<std::string> errors;

    // The longest run of seconds in [from, to) with nothing affordable.
    std::int64_t LongestDeadStretch(std::int64_t from, std::int64_t to) const;
    // The longest wait in [from, to) between new things (a fresh purchase), edges included.
    std::int64_t LongestWaitForNew(std::int64_t from, std::int64_t to) const;
    // The longest wait in [from, to) between openings (a new generator or aspect), edges included.
    std::int64_t LongestWaitForOpening(std::int64_t from, std::int64_t to) const;
    // The waits between consecutive seconds with a purchase, for the purchases in [from, to).
    std::vector<std::int64_t> Waits(std::int64_t from, std::int64_t to) const;
    // The median of those waits (0 without any) and the longest one.
    std::int64_t MedianWait(std::int64_t from, std::int64_t to) const;
    std::int64_t LongestWait(std::int64_t from, std::int64_t to) const;
    // The largest hourly median wait over the whole hours in [fromHour, toHour).
    std::int64_t WorstHourlyMedianWait(int fromHour, int toHour) const;
    // Income at the end of hour h over income at its start, the smallest over [fromHour, toHour);
    // nullopt when the run is shorter than one such hour.
    std::optional<double> SlowestHourlyGrowth(int fromHour, int toHour) const;
    // Purchases (all, or only fresh ones) per window of `window` seconds from 0.
    std::vector<int> PerWindow(std::int64_t window, bool freshOnly) const;
    // Income at a sampled minute; nullopt when that minute was not sampled.
    std::optional<double> IncomeAt(int minute) const;
    // The last time a generator was unlocked, and whether every generator is at its maximum.
    std::optional<std::int64_t> LastGeneratorUnlock() const;
    std::optional<std::int64_t> AllMaxed() const;
};

Result Run(const Options& options);

// "m:ss" below an hour, "h:mm:ss" above; "-" for none.
std::string FormatTime(std::optional<std::int64_t> seconds);
// 1,234 / 12.3 k / 4.56 M / 7.89 G / 1.23 T ... (three significant digits above 1,000).
std::string FormatAmount(double value);

}  // namespace Pacing
