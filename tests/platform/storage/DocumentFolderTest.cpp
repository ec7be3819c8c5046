#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/DocumentFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::DocumentFolder;
using Engine::LogLevel;

// Saves and restores the variables the folder is resolved from, so cases cannot leak into each other.
class DocumentFolderEnv : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        DocumentFolder::Reset();
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i]) ::setenv(kVariables[i], saved_[i]->c_str(), 1);
            else ::unsetenv(kVariables[i]);
        }
        DocumentFolder::Reset();
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }

    static constexpr const char* kVariables[] = {"IDLE_LIFE_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved_;
    TestSupport::TempDir temp_;
};

struct ResolutionCase {
    const char* name;
    std::optional<std::string> flag, env, xdg, home;
    std::string expected;  // relative to the temporary folder
};

TEST_F(DocumentFolderEnv, ResolvesFlagThenEnvironmentThenXdgThenHomeAndCreatesTheFolder) {
    const std::string root = temp_.Path().string();
    const std::vector<ResolutionCase> cases = {
        {"flag wins over everything", root + "/flag/deep", root + "/env", root + "/xdg", root + "/home",
         "flag/deep"},
        {"environment when no flag", std::nullopt, root + "/env/a/b", root + "/xdg", root + "/home", "env/a/b"},
        {"XDG data home when no flag or environment", std::nullopt, std::nullopt, root + "/xdg", root + "/home",
         "xdg/idle-life"},
        {"home when nothing else", std::nullopt, std::nullopt, std::nullopt, root + "/home",
         "home/.local/share/idle-life"},
        {"empty environment value counts as unset", std::nullopt, "", root + "/xdg", root + "/home",
         "xdg/idle-life"},
        {"empty flag counts as not given", "", root + "/env", std::nullopt, root + "/home", "env"},
        {"relative XDG data home is ignored", std::nullopt, std::nullopt, "relative/xdg", root + "/home",
         "home/.local/share/idle-life"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFolder::Reset();
        Set("IDLE_LIFE_DATA_DIR", c.env);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        if (c.flag) DocumentFolder::SetFromCommandLine(*c.flag);
        auto folder = DocumentFolder::Path();
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(*folder, temp_.Path() / c.expected);
        EXPECT_TRUE(fs::is_directory(*folder));
    }
}

TEST_F(DocumentFolderEnv, RelativeFolderIsMadeAbsoluteAgainstTheWorkingFolder) {
    auto cwd = fs::current_path();
    fs::current_path(temp_.Path());
    Set("IDLE_LIFE_DATA_DIR", std::string("data/here"));
    auto folder = DocumentFolder::Path();
    fs::current_path(cwd);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, temp_.Path() / "data/here");
}

TEST_F(DocumentFolderEnv, IsResolvedOnceAndLaterFlagIsIgnoredWithWarning) {
    Set("IDLE_LIFE_DATA_DIR", (temp_.Path() / "first").string());
    auto first = DocumentFolder::Path();
    ASSERT_TRUE(first.has_value());

    TestSupport::LogCapture log;
    Set("IDLE_LIFE_DATA_DIR", (temp_.Path() / "second").string());
    DocumentFolder::SetFromCommandLine(temp_.Path() / "third");
    EXPECT_EQ(DocumentFolder::Path(), first);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "third"));
    EXPECT_FALSE(fs::exists(temp_.Path() / "second"));
}

TEST_F(DocumentFolderEnv, NoSourceOrUncreatableFolderReportsNoFolderAndLogs) {
    TestSupport::LogCapture log;
    EXPECT_FALSE(DocumentFolder::Path().has_value());
    EXPECT_FALSE(DocumentFolder::FilePath("prefs").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "HOME"));

    std::ofstream(temp_.Path() / "occupied") << "a file, not a folder";
    DocumentFolder::SetForTests(temp_.Path() / "occupied" / "inside");
    log.Clear();
    EXPECT_FALSE(DocumentFolder::Path().has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, (temp_.Path() / "occupied" / "inside").string()));
}

TEST_F(DocumentFolderEnv, FileNamesMustBePlain) {
    DocumentFolder::SetForTests(temp_.Path() / "docs");
    TestSupport::LogCapture log;

    const std::vector<std::string> refused = {
        "", ".", "..", "../escape.dat", "sub/man.dat", "/etc/passwd", "back\\slash", std::string("nul\0.dat", 8),
        "trailing/"};
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_FALSE(DocumentFolder::IsPlainFileName(name));
        EXPECT_FALSE(DocumentFolder::FilePath(name).has_value());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }

    const std::vector<std::string> accepted = {"man.dat", ".hidden", "a..b", "...", "universe.dat-tmp",
                                               "ünïcode.dat"};
    for (const auto& name : accepted) {
        SCOPED_TRACE(name);
        auto path = DocumentFolder::FilePath(name);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, temp_.Path() / "docs" / name);
    }
}

}  // namespace
