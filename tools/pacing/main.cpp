// pacing: plays the shipped content with scripted players and prints how fast it goes.
//
//   pacing [--world man|woman|all] [--policy greedy|payback|saver|idle|all] [--hours <h>]
//          [--video-gold] [--videos] [--starter-pack] [--new] [--summary] [--resources <folder>]
//
// One world and one player print the whole report: unlock times, gold and income at fixed
// minutes, purchases per 10-minute window, the longest stretches with nothing affordable and the
// time every generator reaches its maximum; --new adds every new thing bought, with its time.
// With "all" for either, or with --summary, one summary row per run under the table's header.
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "tools/pacing/PacingSimulation.h"

namespace {

using Pacing::FormatAmount;
using Pacing::FormatTime;
using Pacing::Result;

// Seconds in an hour. The stretches passed to the Result queries are in seconds, while IncomeAt
// takes minutes and the hourly measures, such as SlowestHourlyGrowth, take whole hours, so check
// the unit before reusing a bound.
constexpr std::int64_t kHour = 3600;

// The return value is the process exit code: 2 with the text on stderr for bad arguments, 0 with
// the text on stdout when help was asked for, so a script can tell the two apart.
int Usage(bool error) {
    (error ? std::cerr : std::cout)
        << "usage: pacing [--world man|woman|all] [--policy greedy|payback|saver|idle|all] [--hours <h>]\n"
           "              [--video-gold] [--videos] [--starter-pack] [--new] [--summary] [--resources <folder>]\n";
    return error ? 2 : 0;
}

// Income at minute 10 divided by income at minute 1, rounded to a whole factor: 2/s growing to
// 30/s prints "15x". A missing sample or a first income of zero gives "-", which also keeps the
// division away from zero.
std::string Growth(const Result& r) {
    const auto one = r.IncomeAt(1);
    const auto ten = r.IncomeAt(10);
    if (!one || !ten || *one <= 0.0) return "-";
    return fmt::format("{:.0f}x", *ten / *one);
}

// A growth factor, "-" for none.
std::string Factor(std::optional<double> value) { return value ? fmt::format("x{:.2f}", *value) : std::string("-"); }

// A measure over a stretch that starts at `from`: "-" when the run ended before it.
std::string After(const Result& r, std::int64_t from, std::int64_t value) {
    // The comparison is strict: a run of exactly 3600 s has no second past the first hour, so a
    // measure from kHour prints "-" instead of a misleading zero.
    return r.seconds > from ? FormatTime(value) : std::string("-");
}

void PrintReport(const Result& r) {
    fmt::print("{} world, {} player, {} of game time\n\n", r.world, Pacing::PlayerName(r.player), FormatTime(r.seconds));
    fmt::print("Career unlocked        {}\n", FormatTime(r.careerUnlock));
    fmt::print("Social unlocked        {}\n", FormatTime(r.socialUnlock));
    fmt::print("{:<22} affordable {}, bought {}\n", r.secondRoom, FormatTime(r.secondRoomAffordable),
               FormatTime(r.secondRoomUnlock));
    fmt::print("Income minute 1 -> 10  {}\n", Growth(r));
    // The first hour and hours 1-5 are measured apart, because a short wait early on and a long
    // one later would otherwise merge into one figure. Only the second part goes through After,
    // since a run may stop before it begins.
    fmt::print("Nothing affordable     longest {} in the first hour, {} in hours 1-5\n",
               FormatTime(r.LongestDeadStretch(0, kHour)), After(r, kHour, r.LongestDeadStretch(kHour, 5 * kHour)));
    fmt::print("Waiting for a new one  longest {} in the first hour, {} in hours 1-5\n",
               FormatTime(r.LongestWaitForNew(0, kHour)), After(r, kHour, r.LongestWaitForNew(kHour, 5 * kHour)));
    fmt::print("Waiting for an opening longest {} (a generator or aspect, first 24 h)\n",
               FormatTime(r.LongestWaitForOpening(0, 24 * kHour)));
    fmt::print("Wait per purchase      median {} in the worst hour, longest {} (first 24 h)\n",
               FormatTime(r.WorstHourlyMedianWait(0, 24)), FormatTime(r.LongestWait(0, 24 * kHour)));
    fmt::print("Income growth per hour slowest {} (hours 1-24)\n", Factor(r.SlowestHourlyGrowth(1, 24)));
    fmt::print("Popups closed          {}, level-up congratulations among them {}\n", r.popupsClosed, r.congratulations);
    fmt::print("Last generator opened  {}\n", FormatTime(r.LastGeneratorUnlock()));
    fmt::print("Every generator maxed  {}\n", FormatTime(r.AllMaxed()));
    fmt::print("At the end             gold {}, income {}/s\n", FormatAmount(r.finalGold), FormatAmount(r.finalIncome));
    for (const auto& line : r.errors) fmt::print("Error logged           {}\n", line);
    fmt::print("\n");

    fmt::print("{:>7} {:>10} {:>10}\n", "minute", "gold", "income/s");
    for (const auto& s : r.samples) fmt::print("{:>7} {:>10} {:>10}\n", s.minute, FormatAmount(s.gold), FormatAmount(s.income));

    fmt::print("\n{:>9} {:>9} {:>5}   (10-minute windows: purchases, new things)\n", "from", "purchases", "new");
    // Both lists are read with one index below, so they must cover the same windows. Row i starts
    // at i * 600 seconds: row 6 starts at 3600, one hour in.
    const auto all = r.PerWindow(600, false);
    const auto fresh = r.PerWindow(600, true);
    for (std::size_t i = 0; i < all.size(); ++i) {
        fmt::print("{:>9} {:>9} {:>5}\n", FormatTime(static_cast<std::int64_t>(i) * 600), all[i], fresh[i]);
    }

    fmt::print("\n{:<22} {:<7} {:>5} {:>10} {:>10} {:>6}\n", "generator", "aspect", "max", "opened", "maxed", "level");
    for (const auto& g : r.generators) {
        fmt::print("{:<22} {:<7} {:>5} {:>10} {:>10} {:>6}\n", g.name, g.aspect, g.maxLevel, FormatTime(g.unlocked),
                   FormatTime(g.maxed), g.level);
    }
}

void PrintNew(const Result& r) {
    fmt::print("\n{:>10}  {:<10} {:<28} {:>10}\n", "time", "kind", "new", "cost");
    // Indexed by the numeric value of the purchase kind with no range check, so the names must
    // stay in the order of that enum, and a new kind needs its name added here.
    static const char* const kinds[] = {"generator", "booster", "aspect", "room", "furniture"};
    for (const auto& p : r.purchases) {
        // Repeat purchases, such as further levels of something already owned, are skipped; the
        // 10-minute windows of the report still count them.
        if (!p.fresh) continue;
        fmt::print("{:>10}  {:<10} {:<28} {:>10}\n", FormatTime(p.second), kinds[static_cast<int>(p.kind)], p.item,
                   FormatAmount(p.cost));
    }
}

// Prints a Markdown table head with 17 columns. The titles, the dashes and the placeholders in
// PrintSummaryRow must keep the same count and order, or the values land under the wrong titles.
void PrintSummaryHeader() {
    fmt::print(
        "| world | player | Career | Social | second room | income x 1->10 min | dead, 1st hour | dead, hours 1-5 "
        "| wait for new, 5 h | wait for an opening, 24 h | median wait, worst hour | longest wait, 24 h "
        "| growth per hour, slowest | income at 1 h | income at end | last generator | all maxed |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
}

// Uses the same measures as PrintReport but packs them tighter: the wait for a new thing covers
// hours 0-5 in one value here, where the report splits it at the first hour.
void PrintSummaryRow(const Result& r) {
    const std::int64_t day = 24 * kHour;
    fmt::print("| {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} |\n", r.world,
               Pacing::PlayerName(r.player), FormatTime(r.careerUnlock), FormatTime(r.socialUnlock),
               FormatTime(r.secondRoomUnlock), Growth(r), FormatTime(r.LongestDeadStretch(0, kHour)),
               After(r, kHour, r.LongestDeadStretch(kHour, 5 * kHour)),
               FormatTime(r.LongestWaitForNew(0, 5 * kHour)), FormatTime(r.LongestWaitForOpening(0, day)),
               FormatTime(r.WorstHourlyMedianWait(0, 24)), FormatTime(r.LongestWait(0, day)),
               Factor(r.SlowestHourlyGrowth(1, 24)),
               r.IncomeAt(60) ? FormatAmount(*r.IncomeAt(60)) : std::string("-"), FormatAmount(r.finalIncome),
               FormatTime(r.LastGeneratorUnlock()), FormatTime(r.AllMaxed()));
}

}  // namespace

int main(int argc, char** argv) {
    // With no arguments this is one world and one player, which leads to the full report. The
    // numbers are world indices: 0 for man, 1 for woman.
    std::vector<int> worlds{0};
    std::vector<Pacing::Player> players{Pacing::Player::Payback};
    Pacing::Options options;
    bool listNew = false;
    bool forceSummary = false;
    // The folder fixed at build time is the default; --resources replaces it.
    options.resources = IDLE_RESOURCES_DIR;
    // Arguments are handled left to right, so a repeated option overrides the earlier one, and the
    // first bad argument ends the program before any simulation runs.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but comes last fails its own test, falls through to the
        // final branch and is reported as unknown. This keeps argv[++i] inside the array.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") return Usage(false);
        if (arg == "--world" && hasValue) {
            const std::string_view value = argv[++i];
            if (value == "man") worlds = {0};
            else if (value == "woman") worlds = {1};
            else if (value == "all") worlds = {0, 1};
            else return Usage(true);
        } else if (arg == "--policy" && hasValue) {
            const std::string_view value = argv[++i];
            // "all" stands for a list and not for one player, so it is matched before the word is
            // handed to ParsePlayer.
            if (value == "all") {
                players = {Pacing::Player::Greedy, Pacing::Player::Payback, Pacing::Player::Saver, Pacing::Player::Idle};
            } else if (auto player = Pacing::ParsePlayer(value)) {
                players = {*player};
            } else {
                return Usage(true);
            }
        } else if (arg == "--hours" && hasValue) {
            char* end = nullptr;
            // strtod sets errno on a range error but does not clear it on success, so an old value
            // would make a good number look bad.
            errno = 0;
            const double hours = std::strtod(argv[++i], &end);
            // Rejects trailing text ("5h"), out-of-range numbers, zero, negatives and anything
            // above 1000. Writing !(hours > 0.0) also catches NaN, for which every ordering
            // comparison is false, and an empty argument, which parses as 0.
            if (errno != 0 || *end != '\0' || !(hours > 0.0) || hours > 1000.0) return Usage(true);
            options.seconds = hours * 3600.0;
        } else if (arg == "--video-gold") {
            options.videoGold = true;
        } else if (arg == "--videos") {
            // Implies --video-gold. No option switches either flag back off, so the order of the
            // two on the command line does not matter.
            options.videoGold = true;
            options.videoBoosters = true;
        } else if (arg == "--starter-pack") {
            options.starterPack = true;
        } else if (arg == "--summary") {
            forceSummary = true;
        } else if (arg == "--new") {
            listNew = true;
        } else if (arg == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else {
            std::cerr << "unknown argument: " << arg << "\n";
            return Usage(true);
        }
    }
    // The product is the number of runs: two worlds with four players give 8 rows. More than one
    // run always uses the table, and --new then has no effect, because PrintNew is called only
    // beside the full report.
    const bool summary = forceSummary || worlds.size() * players.size() > 1;
    if (summary) PrintSummaryHeader();
    for (int world : worlds) {
        for (Pacing::Player player : players) {
            // One Options object serves all runs; only the world and the player change between
            // them, so the other settings are equal and the rows can be compared.
            options.worldIndex = world;
            options.player = player;
            const Result result = Pacing::Run(options);
            if (summary) {
                PrintSummaryRow(result);
            } else {
                PrintReport(result);
                if (listNew) PrintNew(result);
            }
            // Output to a pipe or file is buffered in blocks; flushing after each run shows its
            // result while the next one is still being simulated.
            std::fflush(stdout);
        }
    }
    return 0;
}
