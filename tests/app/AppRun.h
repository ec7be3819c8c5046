#pragma once
// The game executable run through the shell by the app's tests: the command's output goes to a
// log file, read back with the exit status once the game has ended.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace AppTests {

struct AppRun {
    int exitCode = -1;  // -1 when the game did not exit by itself (a signal ended it)
    std::string output;
};

// Runs `command` (a shell command line without redirections) with stdout and stderr into `log`.
inline AppRun RunLogged(const std::string& command, const std::filesystem::path& log) {
    const int status = std::system((command + " > '" + log.string() + "' 2>&1").c_str());
    AppRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace AppTests
