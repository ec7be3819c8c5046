/*
 * Checks the key-value store for preferences by setting values, saving, dropping the in-memory
 * state and reading back from the file in a temporary folder. Faults injected into AtomicFile
 * stand for failed writes, crashes and unreadable files, and the captured log shows what was
 * reported. The store reads its file on first use after a reset, so tests prepare the file and
 * clear the log before that first call. A damaged file is moved aside and read as empty, while an
 * unreadable one stays where it is and blocks saving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/GlobalState.h"
#include "platform/runtime/Utf.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/KeptFiles.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::AtomicFile;
using Engine::AtomicWriteFault;
using Engine::AtomicWriteStep;
using Engine::DocumentFolder;
using Engine::LogLevel;
using Engine::PlayerPrefs;

// Store, faults, global state and document folder are shared by the whole process, so both SetUp
// and TearDown put them back. The temporary folder and the log capture are members, so a new pair
// is made for each test.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the store is reset, so the first use after the reset loads from
        // the temporary folder.
        DocumentFolder::SetForTests(temp_.Path());
        PlayerPrefs::ResetForTests();
        Engine::GlobalState::ClearAll();
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        // A fault that no write has spent would otherwise strike the first write of a later test.
        AtomicFile::ClearFaultForTests();
        Engine::GlobalState::ClearAll();
        DocumentFolder::Reset();
    }
    // The names in the folder that start with `prefix`, sorted.
    std::vector<std::string> Named(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp_.Path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        // Directory iteration has no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }
    // What a new process would see: memory gone, the file is all that is left.
    static void Restart() { PlayerPrefs::ResetForTests(); }
    fs::path File() const { return temp_ / std::string(PlayerPrefs::FileName); }
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the text is in the file before the store reads it.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    TestSupport::TempDir temp_;
    TestSupport::LogCapture log_;
};

// Lets floats be compared by their bits: with == a NaN would differ from itself and -0.0f would
// equal 0.0f, hiding a lost sign.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST_F(PlayerPrefsTest, ValuesSurviveARestartExactly) {
    const std::vector<std::int32_t> ints = {0, -1, 7, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    // Covers the values a text format loses most easily: the sign of zero, the smallest denormal,
    // the infinities and NaN. The literal 16777217.0f is 2^24 + 1, which a float cannot hold, so
    // it is already 16777216 before it is stored.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       16777217.0f};
    // The explicit length of 10 keeps the bytes after the NUL, where a plain literal would stop at
    // "nul".
    const std::vector<std::string> texts = {"", "plain", "line one\nline two", "\"quoted\" \\ back",
                                            std::string("nul\0inside", 10), "日本語 ✓ 🎲"};
    for (std::size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < texts.size(); ++i) PlayerPrefs::SetString("text" + std::to_string(i), texts[i]);
    ASSERT_TRUE(PlayerPrefs::Save());

    Restart();
    // The default 42 is not among the stored ints, so a lost entry cannot pass as a correct one.
    // The same holds for the defaults in the two loops below.
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 42), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat("float" + std::to_string(i), 42.0f)), Bits(floats[i])) << i;
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("text" + std::to_string(i), "default"), texts[i]) << i;
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostAndMissingKeysGiveTheDefault) {
    PlayerPrefs::SetInt("__launch_count__", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("__launch_count__", 4);
    PlayerPrefs::SetString("_ab_game_mode_", "never saved");
    // Neither change after the Save reaches the file: the count falls back from 4 to the saved 3,
    // and the text key is gone altogether.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("__launch_count__", 0), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("_ab_game_mode_"));
    EXPECT_EQ(PlayerPrefs::GetString("_ab_game_mode_", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefs::GetFloat("__music_volume__", 1.0f), 1.0f);
}

TEST_F(PlayerPrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    // A pending write fault reveals whether Save touched the disk: it is spent only by a write.
    auto saveWrites = [] {
        // With the fault waiting at the first step, a Save that writes must return false and one
        // with nothing to write returns true, so the result is inverted. Clearing the fault
        // afterwards matters for the second case, where it is still unspent. A write that failed
        // here leaves the change pending.
        AtomicFile::InjectFaultForTests(AtomicWriteStep::CreateTemporary, AtomicWriteFault::Fail);
        bool ok = PlayerPrefs::Save();
        AtomicFile::ClearFaultForTests();
        return !ok;
    };
    EXPECT_FALSE(saveWrites()) << "nothing loaded, nothing to write";
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("f", 0.5f);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(saveWrites()) << "no change since the last save";

    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Step {
        const char* name;
        void (*change)();
        bool writes;
    };
    // The order matters, as every step starts from what the earlier ones left: "a" begins as int 1
    // and "f" as 0.5. "a" then becomes int 2 and after that float 2.0, which counts as a change
    // because the kind is part of the value. Deleting all still has "f" to remove, and the second
    // time finds nothing.
    const std::vector<Step> steps = {
        {"same int again", [] { PlayerPrefs::SetInt("a", 1); }, false},
        {"same float again", [] { PlayerPrefs::SetFloat("f", 0.5f); }, false},
        {"deleting a missing key", [] { PlayerPrefs::DeleteKey("missing"); }, false},
        {"new int value", [] { PlayerPrefs::SetInt("a", 2); }, true},
        {"same number as another kind", [] { PlayerPrefs::SetFloat("a", 2.0f); }, true},
        {"zero of the other sign", [] { PlayerPrefs::SetFloat("f", -0.0f); PlayerPrefs::SetFloat("f", 0.0f); }, true},
        {"deleting a key", [] { PlayerPrefs::DeleteKey("a"); }, true},
        {"deleting all", [] { PlayerPrefs::DeleteAll(); }, true},
        {"deleting all of nothing", [] { PlayerPrefs::DeleteAll(); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(saveWrites(), step.writes);
        // Writes for real what the failed probe left pending, so the next step is judged on its
        // own change alone.
        ASSERT_TRUE(PlayerPrefs::Save());
    }
}

TEST_F(PlayerPrefsTest, CrashBetweenWriteAndRenameKeepsOldFileAndNextSaveSucceeds) {
    PlayerPrefs::SetInt("SPIN_COUNT", 1);
    ASSERT_TRUE(PlayerPrefs::Flush());
    PlayerPrefs::SetInt("SPIN_COUNT", 2);
    // The simulated crash comes when the new content is already in the temporary file but has not
    // replaced the old one. The temporary file is left behind, as a real crash would leave it.
    AtomicFile::InjectFaultForTests(AtomicWriteStep::Rename, AtomicWriteFault::Crash);
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_TRUE(fs::exists(AtomicFile::TemporarySibling(File())));

    Restart();
    // The value is the saved 1, not the 2 in the leftover temporary file, and finding that
    // leftover is not logged as an error.
    EXPECT_EQ(PlayerPrefs::GetInt("SPIN_COUNT", -1), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
    PlayerPrefs::SetInt("SPIN_COUNT", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The next save gets past the leftover and does not leave one of its own.
    EXPECT_FALSE(fs::exists(AtomicFile::TemporarySibling(File())));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("SPIN_COUNT", -1), 3);
}

TEST_F(PlayerPrefsTest, FailedSaveStaysPendingAndIsRetried) {
    PlayerPrefs::SetString("__FallbackUserID__", "id-1");
    // Failing before the rename means the real file never comes into being on this first save.
    AtomicFile::InjectFaultForTests(AtomicWriteStep::SyncTemporary, AtomicWriteFault::Fail);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log_.Contains(LogLevel::Error, File().string()));
    EXPECT_FALSE(fs::exists(File()));
    // No value is set again here: the failed Save must have kept the change marked as pending, or
    // this call would return true without writing and the restart below would find nothing. The
    // fault was spent by the first attempt.
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("__FallbackUserID__"), "id-1");
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideLoggedAndReadAsEmpty) {
    PlayerPrefs::SetInt("keep", 5);
    PlayerPrefs::SetString("text", "some words");
    ASSERT_TRUE(PlayerPrefs::Save());
    // A real saved file, cut in half below to make the truncated case.
    const std::string good = *AtomicFile::ReadAll(File());
    // Wraps one entry in an otherwise valid file, so that only the entry can be the reason for the
    // damage. For example, an entry of type "double" ends up as the value of "keep" beside a
    // correct format and version.
    auto entry = [](const std::string& json) {
        return R"({"format":"idle-life-preferences","version":1,"entries":{"keep":)" + json + "}}";
    };

    struct Case {
        const char* name;
        std::string content;
    };
    // The int cases lie one step outside the 32-bit range, which ends at 2147483647 and
    // -2147483648, and 1e39 lies above the largest float, about 3.4e38. One bad entry condemns the
    // whole file; the store does not skip it and keep the rest.
    const std::vector<Case> cases = {
        {"garbage", "\x01\x02 not a preferences file at all"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"a JSON array", "[1,2,3]"},
        {"another format", R"({"format":"something-else","version":1,"entries":{}})"},
        {"newer version", R"({"format":"idle-life-preferences","version":2,"entries":{}})"},
        {"no version", R"({"format":"idle-life-preferences","entries":{}})"},
        {"entries not an object", R"({"format":"idle-life-preferences","version":1,"entries":[]})"},
        {"unknown kind", entry(R"({"type":"double","value":5})")},
        {"int holding text", entry(R"({"type":"int","value":"5"})")},
        {"int with a fraction", entry(R"({"type":"int","value":5.5})")},
        {"int above 32 bits", entry(R"({"type":"int","value":2147483648})")},
        {"int below 32 bits", entry(R"({"type":"int","value":-2147483649})")},
        {"float beyond float range", entry(R"({"type":"float","value":1e39})")},
        {"float with a word", entry(R"({"type":"float","value":"lots"})")},
        {"string holding a number", entry(R"({"type":"string","value":5})")},
        {"entry without value", entry(R"({"type":"int"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case set aside, so the count of one below belongs to this
        // case.
        for (const std::string& name : Named("preferences.json.damaged-")) fs::remove(temp_ / name);
        WriteFile(c.content);
        Restart();
        // Cleared after the restart and before the first read, because the file is loaded by the
        // HasKey call below. The later calls must not load and log again, so exactly one error is
        // expected.
        log_.Clear();
        EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
        EXPECT_EQ(PlayerPrefs::GetInt("keep", -7), -7);
        // Damage is not a read error: the file was read, its content was refused, and saving stays
        // possible.
        EXPECT_EQ(PlayerPrefs::ReadError(), std::nullopt);
        ASSERT_EQ(log_.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "Preferences file '" + File().string() + "' is damaged: "));
        // Kept aside for a person to look at, never written over.
        EXPECT_FALSE(fs::exists(File()));
        const auto aside = Named("preferences.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "kept as '" + (temp_ / aside[0]).string() + "'"));
        // The file set aside holds the refused content byte for byte.
        EXPECT_EQ(*AtomicFile::ReadAll(temp_ / aside[0]), c.content);
    }

    // After damage the store starts empty and saves normally. The last damaged file has been moved
    // away, so this Save creates a new one holding only "fresh".
    PlayerPrefs::SetInt("fresh", 9);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 9);
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
}

TEST_F(PlayerPrefsTest, DamagedBytesOfTheFileAreShownEscapedInTheLog) {
    struct Case {
        const char* name;
        std::string content;
        // The escaped form as it must appear in the message: a backslash, an x and two hex digits
        // as ordinary characters, not the byte itself.
        const char* shown;
    };
    // FF occurs nowhere in UTF-8, and E2 82 opens a three-byte sequence whose last byte is
    // missing.
    const std::vector<Case> cases = {
        {"a byte that is never UTF-8 inside a text", "{\"format\":\"idle-life-\xFF\"}", "\\xFF"},
        {"a cut sequence as the whole file", "\xE2\x82", "\\xE2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.content);
        Restart();
        log_.Clear();
        EXPECT_EQ(PlayerPrefs::GetInt("keep", -7), -7);
        const auto errors = log_.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The message quotes bytes of the damaged file and must still be valid UTF-8 itself.
        EXPECT_TRUE(Engine::Utf::IsValidUtf8(errors[0])) << errors[0];
        EXPECT_NE(errors[0].find(c.shown), std::string::npos) << errors[0];
    }
}

// A file that exists but cannot be read holds entries (the purchase records among them) that a
// save would destroy: it is reported and never written over.
TEST_F(PlayerPrefsTest, UnreadableFileIsReportedAndNeverWrittenOver) {
    struct Case {
        const char* name;
        bool directory;  // else a read failure with this errno
        int error;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"permission denied", false, EACCES, "Permission denied"},
        {"an I/O error", false, EIO, "Input/output error"},
        {"a folder in its place", true, 0, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away a file or folder left by the case before, and does nothing if there is none.
        // The restart then drops the value that case could not save.
        fs::remove_all(File());
        Restart();
        Engine::GlobalState::ClearAll();
        std::string before;
        if (c.directory) {
            fs::create_directory(File());
        } else {
            PlayerPrefs::SetInt("iap-starter_pack", 1);
            ASSERT_TRUE(PlayerPrefs::Save());
            // Read before the failure is injected, for comparison with the file at the end of the
            // case.
            before = *AtomicFile::ReadAll(File());
            AtomicFile::InjectReadFailureForTests(File(), c.error);
        }
        Restart();
        log_.Clear();
        // The file may hold a 1 for this key, but as it cannot be read the caller gets the
        // default.
        EXPECT_EQ(PlayerPrefs::GetInt("iap-starter_pack", 0), 0);
        EXPECT_EQ(PlayerPrefs::ReadError(), File().string() + ": " + c.reason);

        PlayerPrefs::SetInt("__launch_count__", 2);
        // A change is pending, yet Save must refuse: memory holds only the launch count, so
        // writing it would wipe the purchase entry that could not be loaded.
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "Preferences not saved: " + File().string() + ": " + c.reason));
        // The refused save is also listed among the files not written, besides being logged.
        EXPECT_EQ(Engine::KeptFiles::NotWrittenPaths(), std::vector<std::string>{File().string()});
        EXPECT_TRUE(Named("preferences.json.damaged-").empty()) << "not damage";
        // Lifts the injected read failure so that the test can read the file itself.
        AtomicFile::ClearFaultForTests();
        if (c.directory) {
            // A save that replaced its target would have turned the folder into a file.
            EXPECT_TRUE(fs::is_directory(File()));
        } else {
            EXPECT_EQ(*AtomicFile::ReadAll(File()), before);
        }
    }
}

TEST_F(PlayerPrefsTest, AFailedWriteIsReportedUntilAWriteSucceeds) {
    PlayerPrefs::SetInt("a", 1);
    AtomicFile::InjectFaultForTests(AtomicWriteStep::Rename, AtomicWriteFault::Fail);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(Engine::KeptFiles::NotWrittenPaths(), std::vector<std::string>{File().string()});
    // The fault was spent by the first Save, so this one writes the pending change, and its
    // success takes the path off the list.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(Engine::KeptFiles::NotWrittenPaths().empty());
}

TEST_F(PlayerPrefsTest, ReadingAKeyAsAnotherKindGivesTheDefault) {
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("text", "12");
    // Each flag says whether to try reading the key as that kind and expect the default. The false
    // one marks the kind the key was stored as.
    struct Mismatch {
        const char* key;
        bool readsInt, readsFloat, readsString;
    };
    const std::vector<Mismatch> cases = {
        {"int", false, true, true},
        {"float", true, false, true},
        {"text", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
        if (c.readsInt) {
            // The default -1 differs from every stored value, so a conversion, such as "12" to 12
            // or 2.5 to 2, would be noticed.
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), -1);
        }
        if (c.readsFloat) {
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.5f), -1.5f);
        }
        if (c.readsString) {
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "none"), "none");
        }
    }
    // Writing another kind replaces the value, and the kind survives a restart.
    PlayerPrefs::SetString("int", "now text");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    // The old int 5 must not survive beside the new text: a key holds one value of one kind.
    EXPECT_EQ(PlayerPrefs::GetInt("int", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("int"), "now text");
    EXPECT_EQ(PlayerPrefs::GetFloat("float", -1.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
}

TEST_F(PlayerPrefsTest, TryGetStringFillsTheCallersStringOnlyForTexts) {
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("text", "12");
    PlayerPrefs::SetString("empty", "");
    struct Case {
        const char* key;
        bool found;
        std::string text;  // what the string holds afterwards
    };
    // Longer than any text stored here, so characters left over from it would show up after a
    // successful read.
    const std::string before = "a longer text left from an earlier read";
    // A key of another kind is treated like a missing one: the result is false and the caller's
    // string keeps its content.
    const std::vector<Case> cases = {
        {"text", true, "12"},
        {"empty", true, ""},
        {"int", false, before},
        {"float", false, before},
        {"missing", false, before},
    };
    for (const auto& c : cases) {
        // A new copy per case, so a string filled by one case cannot affect the next.
        std::string out = before;
        EXPECT_EQ(PlayerPrefs::TryGetString(c.key, out), c.found) << c.key;
        EXPECT_EQ(out, c.text) << c.key;
    }
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
    PlayerPrefs::SetInt("_ab_game_mode_", 1);
    PlayerPrefs::SetInt("_ab_selected_gender_", 2);
    PlayerPrefs::SetString("_tut_intro", "1");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("_ab_game_mode_");
    // The deletion shows in memory at once, and after Save and a restart it must also hold in the
    // file.
    EXPECT_FALSE(PlayerPrefs::HasKey("_ab_game_mode_"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("_ab_game_mode_"));
    // Deleting one key leaves its neighbour in the file untouched.
    EXPECT_EQ(PlayerPrefs::GetInt("_ab_selected_gender_"), 2);

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("_ab_selected_gender_"));
    EXPECT_FALSE(PlayerPrefs::HasKey("_tut_intro"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("_ab_selected_gender_"));
    EXPECT_FALSE(PlayerPrefs::HasKey("_tut_intro"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(PlayerPrefsTest, KeysWithOddCharactersStayDistinctAcrossARestart) {
    // Some keys differ by very little: by case, by a trailing space, or only after an embedded
    // NUL, where the explicit length of 7 keeps the last three characters.
    const std::vector<std::string> keys = {"",
                                           " ",
                                           "a",
                                           "A",
                                           "a ",
                                           "with \"quotes\"",
                                           "new\nline",
                                           "tab\tand\\backslash",
                                           "{\"json\":\"like\"}",
                                           std::string("nul\0key", 7),
                                           std::string("nul\0kez", 7),
                                           "ключ",
                                           "🎲 dice",
                                           "_has_rated_{0}"};
    // Each key gets its own number, so two keys merged into one would show. If case were ignored,
    // "a" at index 2 would read back as 103, the value of "A", and not as 102.
    for (std::size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PlayerPrefs::GetInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    // This key would exist if the two keys with a NUL were cut at it.
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
}

TEST_F(PlayerPrefsTest, InvalidUtf8IsRefusedAndCannotBreakSaving) {
    PlayerPrefs::SetInt("good", 1);
    // Five ways to break UTF-8: a byte that never occurs, a lead byte without its continuation, an
    // overlong form of the slash, the surrogate U+D800, and U+110000, one past the last code
    // point.
    const std::vector<std::string> invalid = {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    for (const auto& text : invalid) {
        log_.Clear();
        PlayerPrefs::SetString("key", text);
        PlayerPrefs::SetInt(text, 2);
        // One error for the text refused as a value and one for the same text refused as a key.
        EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
        EXPECT_FALSE(PlayerPrefs::HasKey("key"));
        EXPECT_FALSE(PlayerPrefs::HasKey(text));
    }
    // Nothing invalid got into the store, so the file can still be written and the good entry
    // survives.
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
}

TEST_F(PlayerPrefsTest, FileIsVersionedReadableJson) {
    PlayerPrefs::SetFloat("__music_volume__", 0.1f);
    PlayerPrefs::SetInt("__launch_count__", 3);
    PlayerPrefs::SetString("_ab_game_mode_", "both");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string text = *AtomicFile::ReadAll(File());
    auto root = nlohmann::json::parse(text);
    EXPECT_EQ(root["format"], "idle-life-preferences");
    EXPECT_EQ(root["version"], PlayerPrefs::FormatVersion);
    // Compared as parsed JSON, so spacing and the order of fields do not matter.
    EXPECT_EQ(root["entries"]["__launch_count__"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
    EXPECT_EQ(root["entries"]["_ab_game_mode_"], (nlohmann::json{{"type", "string"}, {"value", "both"}}));
    // The float must be written in its short form. Widened to double, 0.1f would print as
    // 0.10000000149011612, and the newline in the search makes sure no more digits follow.
    EXPECT_NE(text.find("\"value\": 0.1\n"), std::string::npos) << text;
}

TEST_F(PlayerPrefsTest, UnavailableFolderKeepsValuesInMemoryAndFailsSave) {
    // A regular file stands where a parent folder would have to be, so the folder "docs" below it
    // cannot be created.
    std::ofstream(temp_ / "blocker") << "x";
    DocumentFolder::SetForTests(temp_ / "blocker" / "docs");
    // Makes the store start over with the unusable folder instead of anything it knew about the
    // earlier one.
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    // A lower bound, so further reports do not break the test.
    EXPECT_GE(log_.Count(LogLevel::Error), 2u);
}

}  // namespace
