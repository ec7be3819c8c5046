// The game executable's arguments and its refusal to start without a usable document folder, run
// as a person runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The status keeps its -1 when the pipe cannot be made and no game is started.
struct Outcome {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs the game with the arguments, in an environment that names no document folder itself.
Outcome RunGame(const std::vector<std::string>& arguments, const fs::path& home) {
    // One pipe takes both output streams of the child, so their text arrives in the order it was
    // written.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::unsetenv("IDLE_LIFE_DATA_DIR");
        // Headless, as in CI, even where the tests run inside a desktop session.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("XDG_DATA_HOME");
        // An empty `home` means that HOME is not set at all, which the case without any folder
        // needs; otherwise the child sees the given folder as its home.
        if (home.empty()) {
            ::unsetenv("HOME");
        } else {
            ::setenv("HOME", home.c_str(), 1);
        }
        // execv wants writable strings and a null pointer at the end. The pointers lead into
        // `program` and `copies`, so both must stay unchanged until the call. If execv returns, it
        // has failed, and the child leaves with 127 without running the test program's own exit
        // handlers.
        std::vector<char*> argv;
        std::string program = IDLE_APP_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copies = arguments;
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    Outcome outcome;
    char buffer[4096];
    // Reading goes on until the end of the stream, which comes only once every write end is
    // closed, hence the parent's close above. It is done before waitpid: a child with more output
    // than the pipe holds would block on writing while the parent waited for its exit.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A game ended by a signal is reported as shells do, 128 plus the signal's number: SIGKILL, 9,
    // gives 137. That cannot be mistaken for the 1 and 2 the tests expect.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

// The output is compared whole, so one more line on either stream fails the case.
TEST(CommandLine, AnUnusableDocumentFolderStopsTheGameWithOneLineAndStatus1) {
    TestSupport::TempDir temp;
    const fs::path file = temp / "a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        fs::path home;
        std::string line;
    };
    // The first three cases have a usable HOME, so they also show that a bad --data-dir is not
    // quietly replaced by the default folder. /proc refuses new folders even to root, so that case
    // does not depend on who runs the tests. Only the last case leaves HOME unset.
    const std::vector<Case> cases = {
        {"a file", {"--data-dir", file.string()}, temp.Path(),
         "Cannot use the document folder '" + file.string() + "': it is a file, not a folder\n"},
        {"a path under a file", {"--data-dir", (file / "saves").string(), "--seconds", "1"}, temp.Path(),
         "Cannot use the document folder '" + (file / "saves").string() + "': '" + file.string() +
             "' is a file, not a folder\n"},
        {"a path under /proc", {"--data-dir", "/proc/idle-life"}, temp.Path(),
         "Cannot use the document folder '/proc/idle-life': cannot create '/proc/idle-life': '/proc' takes no new "
         "folders\n"},
        {"no HOME and no XDG folder", {"--seconds", "1"}, fs::path(),
         "No document folder: none of --data-dir, IDLE_LIFE_DATA_DIR, XDG_DATA_HOME or HOME is set\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunGame(c.arguments, c.home);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.output, c.line);
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a folder");
    // The file keeps its text and is still the single entry of the temporary folder, which was
    // also HOME for the first three cases: no save folder was made beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

TEST(CommandLine, AnOptionWithoutItsValueSaysTheValueIsMissing) {
    TestSupport::TempDir temp;
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    // An option name is not taken as the value of the option before it: in `--data-dir --seconds
    // 5` the folder is missing. An empty value counts as missing too. 1000000001 is just one above
    // the limit of 1e9, and `inf` is refused by the same limit. For the time server, port 0 and a
    // port with trailing letters are both refused.
    const std::vector<Case> cases = {
        {{"--seconds"}, "--seconds needs a value: a positive number of seconds"},
        {{"--data-dir"}, "--data-dir needs a value: the save folder"},
        {{"--seconds", "5", "--data-dir"}, "--data-dir needs a value: the save folder"},
        {{"--data-dir", "--seconds", "5"}, "--data-dir needs a value: the save folder"},
        {{"--data-dir", ""}, "--data-dir needs a value: the save folder"},
        {{"--seconds", "soon"}, "--seconds takes a positive number: soon"},
        {{"--seconds", "1000000001"}, "--seconds takes at most 1e9 seconds: 1000000001"},
        {{"--seconds", "inf"}, "--seconds takes at most 1e9 seconds: inf"},
        {{"--fast"}, "unknown argument: --fast"},
        {{"--character"}, "--character needs a value: man or woman"},
        {{"--character", "child"}, "--character takes man or woman: child"},
        {{"--time-server", "--seconds", "1"}, "--time-server needs a value: a time server (host[:port] or off)"},
        {{"--time-server", "clock:0"}, "--time-server takes host[:port] or off: clock:0"},
        {{"--time-server", "clock:123x"}, "--time-server takes host[:port] or off: clock:123x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome outcome = RunGame(c.arguments, temp.Path());
        // A command line that is not understood ends with 2, unlike the 1 of an unusable folder.
        EXPECT_EQ(outcome.status, 2);
        // The usage text is compared to the letter, so adding an option to the game means changing
        // it here as well. Developer builds list two more options at the end.
        EXPECT_EQ(outcome.output, c.line +
                                      "\nusage: idle-life [--data-dir <folder>] [--seconds <n>] [--character man|woman] "
                                      "[--time-server <host>[:<port>]|off] [--headless] "
                                      "[--window <W>x<H>] [--device phone|notch|long|tablet] [--screenshot <file.png>] "
                                      "[--play <script> [--play-run <n>] [--play-gallery <folder>]]"
#ifdef IDLE_DEVTOOLS
                                      " [--editor-substitutes] [--picture-service <url>]"
#endif
                                      "\n");
    }
    // HOME was this folder in every run, so a save folder made by default would show up here.
    EXPECT_TRUE(fs::is_empty(temp.Path())) << "nothing is created before the arguments are understood";
}

#ifdef IDLE_DEVTOOLS
// A missing address and one with another scheme, here file, get the same message.
TEST(CommandLine, TheDeveloperBuildTakesItsOwnOptions) {
    TestSupport::TempDir temp;
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"--picture-service"}, std::vector<std::string>{"--picture-service", "file:///etc/passwd"}}) {
        const Outcome outcome = RunGame(refused, temp.Path());
        EXPECT_EQ(outcome.status, 2);
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // beginning of the output and leaves the rest unchecked.
        EXPECT_EQ(outcome.output.rfind("--picture-service needs an http or https address\n", 0), 0u) << outcome.output;
    }
    // The accepted run really starts the game, for one second without a window; its notice may
    // stand anywhere in the output.
    const Outcome accepted = RunGame({"--editor-substitutes", "--headless", "--seconds", "1"}, temp.Path());
    EXPECT_EQ(accepted.status, 0) << accepted.output;
    EXPECT_NE(accepted.output.find("Idle Life: editor substitutes in place of the device services"), std::string::npos);
}
#endif

}  // namespace
