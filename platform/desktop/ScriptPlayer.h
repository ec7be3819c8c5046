#pragma once
// ScriptPlayer: plays the game in its window from a plain text script, as a player with a mouse
// and a keyboard would: every press, move, key and window change is an SDL event pushed into the
// window's own queue, so it takes the path the real mouse takes.
//
// A script is one command a line; "#" starts a comment. Runs of the game are separated by lines
// "restart": `--play-run n` plays the n-th run (lines of other runs are skipped). Lines "args ..."
// and "file NAME TEXT" belong to the test driver (arguments and document-folder files of the run)
// and are skipped here. A target is a point "X Y" in reference units (1080 x 1920, origin top-left,
// scaled to the window) or "@name" / "@parent/name" / "@\"name with spaces\"": the centre of the
// topmost visible scene object of that name (a path matches the names of its last ancestors);
// "@name#n" is the n-th visible one in reading order (top to bottom, left to right). A press on a
// target that something else covers (a popup's dim, a panel) fails: a player could not press it.
//
//   press T | move T | release T    the left button (a move while pressed drags)
//   click T [hold N]                press and release in one frame, or N frames apart
//   drag T T [N]                    press, N moves (default 10, one a frame), release
//   wheel T DY                      DY wheel notches over the target
//   key NAME                        down, then up the next frame (escape, return, space, a-z, f1-f12)
//   wait N [frames] | wait N s      frames, or seconds of game time (60 frames a second)
//   screenshot NAME                 the frame as NAME.png in the gallery folder, with the step
//   window minimize|restore|close|size WxH
//   clock +N[s|m|h|d]               moves the device clock forward (as the player would)
//   remember VALUE as NAME          keeps a value for later expectations ($NAME), later runs too
//   expect log "TEXT"               a line holding TEXT was logged in this run
//   expect nolog "TEXT"             no line holding TEXT was logged in this run
//   expect text "TEXT"              a visible text of the interface holds TEXT
//   expect notext "TEXT"            no visible text holds TEXT
//   expect VALUE OP OPERAND         OP one of == != < <= > >=; OPERAND a number, a word or $NAME
//   expect quit                     the game quits (the run ends there)
// Every expectation may end with "within N s": it is checked every frame until it holds, and fails
// only once N seconds of game time and of real time have passed (the services' stand-ins answer in
// real time). VALUE names are the game's (SetValueSource). A failed expectation or a bad line ends
// the run with exit status 1 and one error line "play: FILE:LINE: ...".
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Engine::Desktop {

class ScriptPlayer {
public:
    // The game's named values ("gold", "income", ...): their text, or none for an unknown name.
    using ValueSource = std::function<std::optional<std::string>(std::string_view name)>;
    static void SetValueSource(ValueSource source);

    enum class Status { Running, Done, Failed };

    // The run's commands; a file that cannot be read or a line that cannot be parsed sets `error`.
    static std::unique_ptr<ScriptPlayer> Load(const std::filesystem::path& file, int run, std::filesystem::path galleryFolder,
                                              std::string& error);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Before the window reads its events: pushes this frame's events and checks expectations.
    Status BeforeFrame(SDL_Window* window, int screenWidth, int screenHeight);
    // Whether the frame about to be stepped is to be kept as a picture.
    bool WantsCapture() const { return captureName_.has_value(); }
    // After the frame is drawn: writes the picture asked for. False when it could not be written.
    bool AfterFrame(SDL_Surface* frame);
    // The game quit by itself: whether the script expected that here (else the failure is logged).
    bool GameQuit();

    struct Command {
        int line = 0;
        std::string text;  // the line as written
        std::vector<std::string> words;
    };

private:
    ScriptPlayer() = default;

    bool Fail(const Command& command, const std::string& why);
    Status Start(const Command& command, SDL_Window* window, int width, int height);
    // An expectation: true when it holds; `why` says what was found when it does not.
    bool Holds(const Command& command, std::string& why);
    // Whether a press at the point reaches the last @ target (else `why` names what covers it).
    bool Reachable(SDL_Point at, int height, std::string& why) const;
    std::optional<SDL_Point> Target(const std::vector<std::string>& words, std::size_t at, int width, int height, std::string& why,
                                    std::size_t* next = nullptr);

    const SceneObject* lastTarget_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path gallery_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    int logSink_ = -1;
    // Every line logged in this run; the log's sinks may be called from other threads.
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> logGuard_;
    std::map<std::string, std::string> remembered_;

    // The command in progress over several frames.
    const Command* current_ = nullptr;
    int waitFrames_ = 0;
    int framesWaited_ = 0;
    double withinSeconds_ = 0.0;
    std::chrono::steady_clock::time_point startedAt_;
    std::vector<SDL_Event> later_;  // events of the coming frames, one a frame
    bool failed_ = false;
    bool done_ = false;
    int lastWidth_ = 0;
    int lastHeight_ = 0;

    // The pointer as the pushed events left it.
    SDL_Point pointer_{0, 0};
    bool pressed_ = false;
    bool releaseAfterLater_ = false;

    std::optional<std::string> captureName_;
    std::string captureStep_;
    std::string sinceShot_;  // the commands since the last picture: the step shown under the next
    int pictures_ = 0;
};

}  // namespace Engine::Desktop
