/*
 * Checks where the document folder ends up and how a folder that cannot be used is reported. The
 * fixture unsets the variables, a case sets those it needs, and the first Path() resolves, creates
 * and remembers the folder; Reset() makes it start over, so it comes before a new set of sources.
 * Problem() gives the reason as text, and Path() logs it. File names are checked before they are
 * joined to the folder, and missing permission is tried out in a child process.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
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
            // Copied before the variable goes, as the pointer from getenv need not outlive
            // unsetenv. An unset variable stays distinct from an empty one, so TearDown can
            // restore either.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        DocumentFolder::Reset();
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            // saved_ holds its entries in the order of kVariables, so one index serves both.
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
    // No value means not set, an empty string means set but empty; the resolution passes over
    // both.
    std::optional<std::string> flag, env, xdg, home;
    std::string expected;  // relative to the temporary folder
};

TEST_F(DocumentFolderEnv, ResolvesFlagThenEnvironmentThenXdgThenHomeAndCreatesTheFolder) {
    const std::string root = temp_.Path().string();
    // Sources of lower rank are set beside the winning one, so a wrong order would lead to another
    // folder. Flag and environment name the folder itself, whereas XDG_DATA_HOME gets idle-life
    // added and HOME gets .local/share/idle-life.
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
        // Forgets the resolved folder and the flag of the case before; either would decide this
        // case too.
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
    // Put back before the assertions, as a failed ASSERT_TRUE returns at once and would leave the
    // process in the temporary folder.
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

    // The length 8 keeps the zero byte inside the name, which would otherwise end at "nul". A
    // backslash is refused too, though Linux takes it as an ordinary character in names.
    const std::vector<std::string> refused = {
        "", ".", "..", "../escape.dat", "sub/man.dat", "/etc/passwd", "back\\slash", std::string("nul\0.dat", 8),
        "trailing/"};
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        log.Clear();
        // One error is expected for the two calls together, so only one of them may log.
        EXPECT_FALSE(DocumentFolder::IsPlainFileName(name));
        EXPECT_FALSE(DocumentFolder::FilePath(name).has_value());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }

    // Only the exact names "." and ".." are special: dots within, in front or three in a row are
    // plain, and so are letters beyond ASCII.
    const std::vector<std::string> accepted = {"man.dat", ".hidden", "a..b", "...", "universe.dat-tmp",
                                               "ünïcode.dat"};
    for (const auto& name : accepted) {
        SCOPED_TRACE(name);
        auto path = DocumentFolder::FilePath(name);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, temp_.Path() / "docs" / name);
    }
}

// Everything below and including `folder`, with the content of files, to show that nothing changed.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = entry.path().string();
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path());
            // The "=" tells an empty file from a folder, whose line has none added.
            line += "=" + std::string(std::istreambuf_iterator<char>(in), {});
        }
        lines.push_back(line);
    }
    // The iterator promises no order, so two listings can be compared only once sorted.
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(DocumentFolderEnv, AnUnusableFolderIsNamedWithItsReasonAndNothingIsTouched) {
    const std::string root = temp_.Path().string();
    std::ofstream(temp_.Path() / "occupied") << "a file, not a folder";
    struct UnusableCase {
        const char* name;
        std::optional<std::string> flag, home;
        std::string expected;
    };
    // Where a part of the path is in the way, the text names that part beside the folder asked
    // for: for occupied/deeper/data it points at occupied.
    const std::vector<UnusableCase> cases = {
        {"the folder is a file", root + "/occupied", std::nullopt,
         "Cannot use the document folder '" + root + "/occupied': it is a file, not a folder"},
        {"a part of the path is a file", root + "/occupied/deeper/data", std::nullopt,
         "Cannot use the document folder '" + root + "/occupied/deeper/data': '" + root +
             "/occupied' is a file, not a folder"},
        {"a folder under /proc", "/proc/idle-life-no-such-folder", std::nullopt,
         "Cannot use the document folder '/proc/idle-life-no-such-folder': cannot create "
         "'/proc/idle-life-no-such-folder': '/proc' takes no new folders"},
        {"an existing folder of /proc", "/proc/self", std::nullopt,
         "Cannot use the document folder '/proc/self': it takes no new files (a virtual file system)"},
        {"home under a file", std::nullopt, root + "/occupied",
         "Cannot use the document folder '" + root + "/occupied/.local/share/idle-life': '" + root +
             "/occupied' is a file, not a folder"},
        {"no HOME and no XDG folder", std::nullopt, std::nullopt,
         "No document folder: none of --data-dir, IDLE_LIFE_DATA_DIR, XDG_DATA_HOME or HOME is set"},
    };
    const auto before = Listing(temp_.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFolder::Reset();
        Set("HOME", c.home);
        if (c.flag) DocumentFolder::SetFromCommandLine(*c.flag);
        // Asked before the log is captured, so the single error below comes from Path(), which
        // logs even after Problem() has been asked.
        EXPECT_EQ(DocumentFolder::Problem(), c.expected);
        TestSupport::LogCapture log;
        EXPECT_FALSE(DocumentFolder::Path().has_value());
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{c.expected});
        EXPECT_EQ(Listing(temp_.Path()), before);
    }
    DocumentFolder::Reset();
    DocumentFolder::SetFromCommandLine(temp_.Path() / "fine");
    EXPECT_EQ(DocumentFolder::Problem(), std::nullopt);
    // Listing would throw on a missing folder, so this shows as well that Problem() has created
    // it.
    EXPECT_EQ(Listing(temp_.Path() / "fine"), std::vector<std::string>{}) << "the write check leaves nothing behind";
}

// Problem() for `folder` as seen by a user who may not write into `locked`. Root passes every
// permission check, so the question is asked by a child process that has become nobody.
std::string ProblemWithoutPermission(const fs::path& temp, const fs::path& locked, const fs::path& folder) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Done before the child gives up its user, while it may still change the folder. The owner
        // loses the write bit too, which is enough when the tests do not run as root.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) {
            // Others need the search bit to pass through the temporary folder, or the refusal
            // could come from there and not from locked.
            fs::permissions(temp, fs::perms::others_exec, fs::perm_options::add);
            // The group goes first, since after setuid there is no right left to change it. _exit
            // leaves without running exit handlers or flushing buffers copied from the parent.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        }
        DocumentFolder::Reset();
        DocumentFolder::SetFromCommandLine(folder);
        const std::string text = DocumentFolder::Problem().value_or("usable");
        if (::write(pipeEnds[1], text.data(), text.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    // Ends when the last write end is closed; the parent has closed its own above, or this would
    // wait for ever.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    // Collected but not looked at: a child that left with 2 or 3 sent no text, and the caller's
    // comparison then fails on the empty string.
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

TEST_F(DocumentFolderEnv, AFolderWithoutPermissionIsNamedWithTheReason) {
    const fs::path locked = temp_.Path() / "locked";
    fs::create_directory(locked);
    // A missing folder fails at its creation, an existing one at the check for new files, hence
    // the two wordings.
    EXPECT_EQ(ProblemWithoutPermission(temp_.Path(), locked, locked / "data"),
              "Cannot use the document folder '" + (locked / "data").string() + "': cannot create '" +
                  (locked / "data").string() + "': Permission denied");
    EXPECT_EQ(ProblemWithoutPermission(temp_.Path(), locked, locked),
              "Cannot use the document folder '" + locked.string() + "': cannot create files in it: Permission denied");
    EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace
