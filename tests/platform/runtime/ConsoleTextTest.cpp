// Rich-text tags of log lines on the console: colours and styles on a terminal, plain words
// elsewhere, and every character that is not a well-formed tag kept.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/ConsoleText.h"

namespace {

using Engine::ConsoleText::Ansi;
using Engine::ConsoleText::Plain;

const std::string kReset = "\x1b[0m";

TEST(ConsoleText, TagsBecomePlainWordsOrAnsiStyles) {
    struct Case {
        const char* text;
        std::string plain;
        std::string ansi;
    };
    const Case cases[] = {
        {"no tags at all", "no tags at all", "no tags at all"},
        {"<color=green>Mediation.OnRewaredVideoLoaded</color>: ok", "Mediation.OnRewaredVideoLoaded: ok",
         kReset + "\x1b[38;2;0;128;0mMediation.OnRewaredVideoLoaded" + kReset + ": ok"},
        {"<color=#FF8000>hex</color>", "hex", kReset + "\x1b[38;2;255;128;0mhex" + kReset},
        {"<color=#ff800080>alpha</color>", "alpha", kReset + "\x1b[38;2;255;128;0malpha" + kReset},
        {"<color=#F80>short</color>", "short", kReset + "\x1b[38;2;255;136;0mshort" + kReset},
        {"<color=\"red\">quoted</color>", "quoted", kReset + "\x1b[38;2;255;0;0mquoted" + kReset},
        // The inner colour ends and the outer one comes back.
        {"<color=red>a<color=blue>b</color>c</color>", "abc",
         kReset + "\x1b[38;2;255;0;0ma" + kReset + "\x1b[38;2;0;0;255mb" + kReset + "\x1b[38;2;255;0;0mc" + kReset},
        {"<b>bold</b> <i>it</i>", "bold it", kReset + "\x1b[1mbold" + kReset + " " + kReset + "\x1b[3mit" + kReset},
        // Size has no console form: it only disappears.
        {"<size=20>big</size>", "big", "big"},
        // A tag left open is reset at the end of the line.
        {"<color=red>open", "open", kReset + "\x1b[38;2;255;0;0mopen" + kReset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Plain(c.text), c.plain);
        EXPECT_EQ(Ansi(c.text), c.ansi);
    }
}

TEST(ConsoleText, AngleBracketsThatAreNoTagsStayAsWritten) {
    for (const char* text : {"SingletonMono<Vesk.World>", "a < b and c > d", "<none>", "<color=nocolour>x</color>",
                             "<color=#12345>x", "</color> closes nothing", "<b", "<size=big>x</size>", "x</i>"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Plain(text), text);
        EXPECT_EQ(Ansi(text), text);
    }
}

}  // namespace
