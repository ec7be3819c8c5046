/*
 * Checks the text, level and context that the logging helpers write, by capturing the log and
 * comparing whole lines. A line gets its tag from a string or from the name of a type, and its
 * arguments are filled in afterwards. The tests also hold the logger to rules its callers lean on:
 * bad formats do not throw, the verbose and timer calls stay silent, and long messages are cut
 * without losing characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/logging/Logger.h"
#include "foundation/logging/SuperLog.h"
#include "tests/support/LogCapture.h"

namespace Vesk {
// Exists only for its name, which becomes the tag "[Vesk.World]" with a dot between namespace and
// class. Localizer, outside any namespace, covers the tag without a prefix.
class World {};
}  // namespace Vesk
class Localizer {};

namespace {

using Engine::LogLevel;
using TestSupport::LogCapture;

class NamedContext : public Engine::ILogContext {
public:
    std::string LogContextText() const override { return "Shop (Vesk.Store)"; }
};

// Its text conversion fails, so it shows what happens when the error comes from an argument and
// not from the format.
struct Thrower {
    std::string ToString() const { throw std::runtime_error("no text"); }
};

TEST(Logger, TaggedLinesGoToTheirChannelWithTheArgumentsFilledIn) {
    LogCapture capture;
    Logger::Log("Store", "Bought {0}", "tornel.gems");
    Logger::Error<Vesk::World>("Gold {0} below {1}", 5, 10);
    Logger::Error<Localizer>("missing {0}", "key");
    // With a type as the tag, a lone string is the message and not a tag.
    Logger::Log<Vesk::World>("ready");

    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[0].message, "[Store] Bought tornel.gems");
    EXPECT_EQ(entries[1].level, LogLevel::Error);
    EXPECT_EQ(entries[1].message, "[Vesk.World] Gold 5 below 10");
    EXPECT_EQ(entries[2].message, "[Localizer] missing key");
    EXPECT_EQ(entries[3].level, LogLevel::Info);
    EXPECT_EQ(entries[3].message, "[Vesk.World] ready");
}

TEST(Logger, ContextFormsLinkTheLineToTheObject) {
    LogCapture capture;
    NamedContext context;
    Logger::Log(&context, "Store", "open {0}", 1);
    Logger::Error<Vesk::World>(&context, "closed");

    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "[Store] open 1");
    EXPECT_EQ(entries[0].context, "Shop (Vesk.Store)");
    EXPECT_EQ(entries[1].level, LogLevel::Error);
    EXPECT_EQ(entries[1].message, "[Vesk.World] closed");
    EXPECT_EQ(entries[1].context, "Shop (Vesk.Store)");
}

TEST(Logger, NeverThrowsAndWritesUnfittingFormatsAsTheyStand) {
    struct Case {
        const char* name;
        std::string expected;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*write)();
    };
    // Without arguments no formatting takes place, so even doubled braces stay doubled. With
    // arguments that cannot be filled in, the raw format is written after the tag. Braces in the
    // tag are not treated as placeholders: "a{b" comes out unchanged.
    const std::vector<Case> cases = {
        {"no arguments keeps braces", "[Tag] value {0} and {{x}}", [] { Logger::Log("Tag", "value {0} and {{x}}"); }},
        {"index without argument", "[Tag] {0} {1}", [] { Logger::Log("Tag", "{0} {1}", 3); }},
        {"unbalanced brace", "[Tag] {0", [] { Logger::Log("Tag", "{0", 3); }},
        {"braces in the tag", "[a{b] {0}", [] { Logger::Log("a{b", "{0}", 1); }},
        {"argument text fails", "[Tag] {0}", [] { Logger::Log("Tag", "{0}", Thrower{}); }},
    };
    for (const auto& c : cases) {
        // A new capture for every row lets the test insist on exactly one line, so a failed format
        // may not add an error line of its own.
        LogCapture capture;
        EXPECT_NO_THROW(c.write()) << c.name;
        ASSERT_EQ(capture.Entries().size(), 1u) << c.name;
        EXPECT_EQ(capture.Entries()[0].message, c.expected) << c.name;
    }
}

TEST(Logger, ColorLogWrapsTheLineInColourTags) {
    LogCapture capture;
    Logger::ColorLog("Boot", "step {0}", 2);
    // The colour is a type of its own, so it cannot be mistaken for a tag. Without it the line is
    // green.
    Logger::ColorLog(Logger::Color{"red"}, "Boot", "failed");
    Logger::ColorLog<Vesk::World>("hi");
    auto messages = capture.Messages(LogLevel::Info);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "<color=green>[Boot] step 2</color>");
    EXPECT_EQ(messages[1], "<color=red>[Boot] failed</color>");
    EXPECT_EQ(messages[2], "<color=green>[Vesk.World] hi</color>");
}

TEST(Logger, VerboseChannelWritesNothing) {
    LogCapture capture;
    // The calls with a leading underscore write nothing at either level, with or without
    // arguments.
    Logger::_Log("Mediation", "loaded {0}", 1);
    Logger::_Log<Vesk::World>("loaded {0}", 1);
    Logger::_Error("Mediation", "failed");
    Logger::_Error<Vesk::World>("failed {0}", 2);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(Logger, LongLogCutsTheMessageIntoPiecesOfAThousand) {
    struct Case {
        std::size_t length;
        std::vector<std::size_t> pieces;
    };
    // The number of pieces is length / 1000 + 1, so an exact multiple ends with an empty piece:
    // 1000 gives 1000 and 0, and an empty message still gives one line. 2500 gives 1000, 1000 and
    // 500.
    const std::vector<Case> cases = {
        {0, {0}}, {999, {999}}, {1000, {1000, 0}}, {1001, {1000, 1}}, {2000, {1000, 1000, 0}},
        {2500, {1000, 1000, 500}},
    };
    for (const auto& c : cases) {
        std::string message;
        // Repeating 26 letters does not line up with cuts at 1000, so swapped or repeated pieces
        // would show in the joined text.
        for (std::size_t i = 0; i < c.length; ++i) message.push_back(static_cast<char>('a' + i % 26));
        LogCapture capture;
        Logger::_LongLog("Dump", message);
        auto lines = capture.Messages(LogLevel::Info);
        ASSERT_EQ(lines.size(), c.pieces.size()) << c.length;
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Must hold before the next line cuts off 7 characters, the length of this prefix.
            ASSERT_EQ(lines[i].rfind("[Dump] ", 0), 0u) << c.length;
            std::string piece = lines[i].substr(7);
            EXPECT_EQ(piece.size(), c.pieces[i]) << c.length << " piece " << i;
            joined += piece;
        }
        EXPECT_EQ(joined, message) << c.length;
    }
}

TEST(Logger, LongLogNeverSplitsACharacter) {
    // 999 plain letters and then a two-byte letter: the thousandth character stays whole.
    std::string message(999, 'x');
    // These two bytes are one character in UTF-8. The first piece is therefore 1000 characters but
    // 1001 bytes long, and a cut by bytes would leave half a letter on each line.
    message += "\xC3\xA9";
    message += "yz";
    LogCapture capture;
    Logger::_LongLog("Dump", message);
    auto lines = capture.Messages(LogLevel::Info);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[Dump] " + std::string(999, 'x') + "\xC3\xA9");
    EXPECT_EQ(lines[1], "[Dump] yz");
}

TEST(Logger, ThreadLogNamesTheCallingThread) {
    LogCapture capture;
    std::thread worker([] { Logger::ThreadLog("sync {0}", 7); });
    // Waiting here before the second thread starts fixes the order of the two entries.
    worker.join();
    std::thread named([] {
        // The name is set inside the thread because it applies to the calling one. The first
        // worker sets none, which leaves its brackets empty.
        Engine::SetCurrentThreadName("clock");
        Logger::ThreadLog("tick");
    });
    named.join();
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "[Thread " + std::to_string(entries[0].threadId) + " ()] sync 7");
    EXPECT_EQ(entries[1].message, "[Thread " + std::to_string(entries[1].threadId) + " (clock)] tick");
    EXPECT_NE(entries[0].threadId, entries[1].threadId);
}

TEST(TimerLogger, ReturnsOneAndLogsNothing) {
    LogCapture capture;
    // The result is a fixed 1.0 whatever the arguments are, and even for an empty format.
    EXPECT_EQ(TimerLogger::Log("elapsed {0}", 12.5, "x"), 1.0);
    EXPECT_EQ(TimerLogger::Log(""), 1.0);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(SuperLog, PrefixGoesBeforeTheTextPlainOrColoured) {
    struct Case {
        const char* name;
        std::optional<std::string_view> prefix;
        std::optional<Engine::Color> color;
        std::string expected;
    };
    // A coloured prefix gets a colon and a space inside the colour tag, while a plain one is
    // joined straight to the text. An empty prefix drops the colour as well. The colour is written
    // as hex without alpha: 0, 0.5 and 1 become 00, 80 and FF, the half being 127.5 rounded up to
    // 128.
    const std::vector<Case> cases = {
        {"no prefix", std::nullopt, std::nullopt, "hello"},
        {"empty prefix ignores colour", std::string_view(""), Engine::Color(1, 0, 0, 1), "hello"},
        {"plain prefix, no separator", std::string_view("P"), std::nullopt, "Phello"},
        {"red prefix", std::string_view("P"), Engine::Color(1, 0, 0, 1), "<color=#FF0000>P: </color>hello"},
        {"alpha dropped", std::string_view("Net"), Engine::Color(0, 0.5f, 1, 0.25f),
         "<color=#0080FF>Net: </color>hello"},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        Tolvane::SuperLog::Log("hello", nullptr, c.prefix, c.color);
        auto lines = capture.Messages(LogLevel::Info);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0], c.expected) << c.name;
    }
}

TEST(SuperLog, UsesTheGivenLogActionOnceWithTheContext) {
    LogCapture capture;
    NamedContext context;
    std::vector<std::pair<std::string, const Engine::ILogContext*>> calls;
    // A given log action takes the place of the normal log: it receives the finished text and the
    // context pointer, and the capture stays empty.
    Tolvane::SuperLog::Log("text", &context, std::string_view("Pre"), std::nullopt,
                           [&](std::string_view s, const Engine::ILogContext* c) { calls.emplace_back(s, c); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "Pretext");
    EXPECT_EQ(calls[0].second, &context);
    EXPECT_TRUE(capture.Entries().empty());

    // Without an action the line goes to the normal log, where the context appears as its text.
    Tolvane::SuperLog::Log("plain", &context);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].context, "Shop (Vesk.Store)");
}

}  // namespace
