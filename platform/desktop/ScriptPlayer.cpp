/*
 * Plays a text script of input and checks against the running program, one frame at a time. Load
 * reads the commands of one run; "restart" lines split a script into runs, and two files in the
 * gallery folder carry picture numbers and remembered values from one run to the next. BeforeFrame
 * posts queued events first, then looks at a command that is still waiting, then lets Start begin
 * further ones until one needs a frame. AfterFrame writes a picture that was asked for, and
 * GameQuit judges whether a quit came where the script allows it. A failure is kept in failed_,
 * and nothing more is played after it.
 */
#include "platform/desktop/ScriptPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/Backend.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"

namespace Engine::Desktop {

namespace {

// Scripts give X Y on a screen of this size, whatever the real one is; Target scales them.
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
// Turns seconds in a script into frames; BeforeFrame also uses it for the time limit of an
// expectation.
constexpr int kFramesPerSecond = 60;
constexpr int kDragFrames = 10;
// Seconds that "expect quit" waits when the line has no "within" of its own.
constexpr double kQuitWait = 5.0;

// Shared by all players and made on first use, so a source can be set before a script is loaded.
ScriptPlayer::ValueSource& Source() {
    static ScriptPlayer::ValueSource source;
    return source;
}

struct LogLines {
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Words of a line: blanks separate them; "..." is one word (\" and \\ inside), also after "@".
bool Split(const std::string& line, std::vector<std::string>& words, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // Ends the line only where a word would begin: in @Row#2 the # is part of the word. After
        // a closing quote it starts a remark, so the count of a quoted target goes inside: @"Shop
        // Row#2".
        if (line[i] == '#') break;
        std::string word;
        // Keeps the @ and then reads the quoted part into the same word, so @"Daily Reward"
        // becomes the one word @Daily Reward.
        if (line[i] == '@' && i + 1 < line.size() && line[i + 1] == '"') {
            word = "@";
            ++i;
        }
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The character after a backslash is taken as it is, whichever it is: \n gives the
                // letter n, not a line break.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                word += line[i++];
            }
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // A pair of quotes with nothing inside still counts as a word, an empty one.
        words.push_back(word);
    }
    return true;
}

std::optional<double> Number(const std::string& text) {
    // strtod reads nothing from an empty text and leaves the end at its terminator, which would
    // pass below as the number 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so a value left by an earlier call
    // would refuse a good number. The end must also be the end of the text: "12px" is no number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "N", "N frames" or "N s": the frames of a wait at 60 a second.
std::optional<int> Frames(const std::vector<std::string>& words, std::size_t at) {
    if (at >= words.size()) return std::nullopt;
    const std::optional<double> n = Number(words[at]);
    if (!n || *n < 0.0) return std::nullopt;
    // Rounded up, so a short wait is not lost: 2.5 s is 150 frames, and 0.01 s (0.6 of a frame) is
    // 1. Without the unit N counts frames.
    if (at + 1 < words.size() && (words[at + 1] == "s" || words[at + 1] == "seconds")) {
        return static_cast<int>(std::ceil(*n * kFramesPerSecond));
    }
    return static_cast<int>(std::ceil(*n));
}

// "+90s", "+30m", "+2h", "+1d".
std::optional<TimeSpan> ClockStep(const std::string& text) {
    // The shortest step has three characters: the sign, one digit and the unit. For "+90s" the
    // number is the two characters between them, and it must be above zero, so "+-5s" is refused.
    if (text.size() < 3 || text[0] != '+') return std::nullopt;
    const std::optional<double> n = Number(text.substr(1, text.size() - 2));
    if (!n || *n <= 0.0) return std::nullopt;
    switch (text.back()) {
        case 's': return TimeSpan::FromSeconds(*n);
        case 'm': return TimeSpan::FromMinutes(*n);
        case 'h': return TimeSpan::FromHours(*n);
        case 'd': return TimeSpan::FromDays(*n);
        default: return std::nullopt;
    }
}

bool IsExpectation(const std::vector<std::string>& words) { return !words.empty() && words[0] == "expect"; }

// The seconds of a trailing "within N s", or 0.
double Within(const std::vector<std::string>& words, std::size_t& end) {
    // `end` tells the caller where the expectation's own words stop. "expect text Hello within 3
    // s" gives 3 seconds and end 3; when N is not a positive number the words stay part of the
    // expectation and end is the full count.
    end = words.size();
    if (words.size() >= 3 && words[words.size() - 3] == "within" && words.back() == "s") {
        if (const std::optional<double> n = Number(words[words.size() - 2]); n && *n > 0.0) {
            end = words.size() - 3;
            return *n;
        }
    }
    return 0.0;
}

// The object and its last ancestors carry the names of the path, last name last.
bool Matches(const SceneObject* object, const std::vector<std::string>& path) {
    const Transform* at = object->transform();
    // Compared from the last name upwards through direct parents: Popup/Ok fits an Ok whose parent
    // is Popup, wherever Popup itself stands. A path longer than the chain of parents does not
    // fit.
    for (auto name = path.rbegin(); name != path.rend(); ++name) {
        if (!at || at->sceneObject()->name() != *name) return false;
        at = at->parent();
    }
    return true;
}

bool Visible(const UI::DrawItem& item, int width, int height) {
    const UI::Graphic* graphic = item.graphic.Get();
    if (!graphic || !graphic->isActiveAndEnabled()) return false;
    // Both factors count together: a canvas group at 0.2 over a colour at 0.2 gives 0.04, which is
    // taken as not shown.
    if (item.alpha * item.color.a < 0.05f) return false;
    Rect shown = item.screenRect;
    const Rect screen(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    // Strict comparisons, so rectangles that merely touch at an edge do not overlap.
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    };
    if (!overlap(shown, screen)) return false;
    return !item.clip || overlap(shown, *item.clip);
}

// Puts single blanks between the words of [from, to). Blanks repeated in the script line are lost
// unless they were inside quotes, which matters to a searched text.
std::string Joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to && i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

// steps.tsv has one row per picture and a tab between its columns; a tab or line break inside a
// command's text would break that, and Load counts the rows.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\t' || c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Load refuses other verbs. Start has a branch for each of these but "expect", which is what
// remains at its end, so a verb added here without a branch there would be treated as an
// expectation.
const char* const kVerbs[] = {"press", "move", "release", "click", "drag", "wheel", "key", "wait", "screenshot",
                              "window", "clock", "remember", "expect"};

}  // namespace

// Asked by name for the values that "expect VALUE OP OPERAND" and "remember" use; without a
// source, or when it returns nothing, those commands fail.
void ScriptPlayer::SetValueSource(ValueSource source) { Source() = std::move(source); }

// Returns null with `error` filled when the file cannot be read, a line is malformed or `run` does
// not exist. Runs count from 1.
std::unique_ptr<ScriptPlayer> ScriptPlayer::Load(const std::filesystem::path& file, int run, std::filesystem::path galleryFolder,
                                                 std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "play: cannot read the script " + file.string();
        return nullptr;
    }
    std::unique_ptr<ScriptPlayer> player(new ScriptPlayer());
    player->file_ = file;
    player->gallery_ = std::move(galleryFolder);
    std::string line;
    int number = 0;
    int runOfLine = 1;
    while (std::getline(in, line)) {
        ++number;
        Command command;
        command.line = number;
        std::string why;
        if (!Split(line, command.words, why)) {
            error = "play: " + file.string() + ":" + std::to_string(number) + ": " + why;
            return nullptr;
        }
        if (command.words.empty()) continue;
        const std::string& verb = command.words[0];
        if (verb == "restart") {
            ++runOfLine;
            continue;
        }
        // These lines may stand in a script but are not commands to play.
        if (verb == "args" || verb == "file") continue;
        // Checked before the run is looked at, so a misspelt command in a later run already stops
        // the first one.
        if (std::find(std::begin(kVerbs), std::end(kVerbs), verb) == std::end(kVerbs)) {
            error = "play: " + file.string() + ":" + std::to_string(number) + ": unknown command " + verb;
            return nullptr;
        }
        if (runOfLine != run) continue;
        const std::size_t start = line.find_first_not_of(" \t");
        // The line as written, without the blanks around it, for messages and for the steps beside
        // a picture. It has at least one word here, so both searches find something.
        command.text = line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
        player->commands_.push_back(std::move(command));
    }
    // Can be tested only after the whole file was read: two "restart" lines make three runs.
    if (run < 1 || run > runOfLine) {
        error = "play: " + file.string() + " has " + std::to_string(runOfLine) + " run(s), not a run " + std::to_string(run);
        return nullptr;
    }
    std::error_code ignored;
    std::filesystem::create_directories(player->gallery_, ignored);
    // Pictures of the earlier runs stay; this run's are numbered after them.
    std::ifstream steps(player->gallery_ / "steps.tsv");
    // One row stands for one picture, so after three rows the next picture is numbered 04. A
    // missing file leaves the count as it is.
    for (std::string kept; std::getline(steps, kept);) ++player->pictures_;
    // What earlier runs remembered, for expectations after a restart.
    std::ifstream kept(player->gallery_ / "remembered.tsv");
    for (std::string entry; std::getline(kept, entry);) {
        // Rows are appended, never replaced, so the last row of a name wins. The first tab splits
        // the row; later tabs belong to the value.
        const std::size_t tab = entry.find('\t');
        if (tab != std::string::npos) player->remembered_[entry.substr(0, tab)] = entry.substr(tab + 1);
    }
    const std::shared_ptr<std::vector<std::string>> lines = player->log_;
    auto guard = std::make_shared<std::mutex>();
    // The sink holds the list and the mutex by shared pointer and not the player, so neither can
    // go while the sink still has them. Holds locks the same mutex through logGuard_.
    player->logSink_ = Log::AddSink([lines, guard](const LogEntry& entry) {
        const std::lock_guard lock(*guard);
        lines->push_back(entry.message);
    });
    player->logGuard_ = guard;
    Log::Info("play: " + file.filename().string() + " run " + std::to_string(run) + ", " +
              std::to_string(player->commands_.size()) + " commands");
    return player;
}

ScriptPlayer::~ScriptPlayer() {
    // A player that Load gives up before adding the sink has none to remove.
    if (logSink_ >= 0) Log::RemoveSink(logSink_);
}

// Marks the script as failed for good and logs where. The result is always false so that GameQuit
// can return it directly; Start pairs the call with Status::Failed.
bool ScriptPlayer::Fail(const Command& command, const std::string& why) {
    failed_ = true;
    Log::Error("play: " + file_.string() + ":" + std::to_string(command.line) + ": " + command.text + ": " + why);
    return false;
}

// Turns a target into a pixel with the origin at the top-left, as SDL counts. `next` receives the
// index after the target, one word on for @name and two for X Y, so the caller can read what
// follows.
std::optional<SDL_Point> ScriptPlayer::Target(const std::vector<std::string>& words, std::size_t at, int width, int height,
                                              std::string& why, std::size_t* next) {
    if (at >= words.size()) {
        why = "a target (X Y or @name) is missing";
        return std::nullopt;
    }
    // Reachable compares with this object. It must be cleared first, or a plain X Y would be
    // tested against the object of an earlier command.
    lastTarget_ = nullptr;
    if (words[at].starts_with("@")) {
        if (next) *next = at + 1;
        // "@path#n": the n-th visible object of that path in drawing order.
        std::string named = words[at].substr(1);
        std::size_t nth = 0;
        // The last # separates the count, so a name may hold one itself if a count follows it. 0
        // stays for "no count given", which is why counts start at 1.
        if (const std::size_t hash = named.rfind('#'); hash != std::string::npos) {
            const std::optional<double> n = Number(named.substr(hash + 1));
            if (!n || *n < 1.0 || *n != std::floor(*n)) {
                why = "#n counts from 1";
                return std::nullopt;
            }
            nth = static_cast<std::size_t>(*n);
            named.resize(hash);
        }
        if (named.empty()) {
            why = "@ names no object";
            return std::nullopt;
        }
        // Names may hold "/" themselves (objects named by their text key): the whole name first.
        std::vector<std::string> path{named};
        // Goes up from each visible graphic, so an object that draws nothing itself is found
        // through what is drawn under it.
        const auto anyNamed = [&path, width, height] {
            for (const UI::DrawItem& item : UI::UIDrawList::items()) {
                if (!Visible(item, width, height)) continue;
                for (const Transform* t = item.graphic->transform(); t; t = t->parent()) {
                    if (Matches(t->sceneObject(), path)) return true;
                }
            }
            return false;
        };
        // "Shop/Buy" is first looked for as one name; when nothing visible has it, it is split
        // into Buy with the parent Shop.
        if (!anyNamed()) {
            path.clear();
            std::stringstream parts(named);
            for (std::string part; std::getline(parts, part, '/');) path.push_back(part);
        }
        // Without #n the topmost: the draw list is in drawing order.
        std::vector<const SceneObject*> matches;
        for (const UI::DrawItem& item : UI::UIDrawList::items()) {
            if (!Visible(item, width, height)) continue;
            for (const Transform* t = item.graphic->transform(); t; t = t->parent()) {
                if (!Matches(t->sceneObject(), path)) continue;
                // A button with a picture and a label is reached from both graphics but must count
                // once, or #n would be off. Each graphic adds at most its nearest matching
                // ancestor.
                if (std::find(matches.begin(), matches.end(), t->sceneObject()) == matches.end()) matches.push_back(t->sceneObject());
                break;
            }
        }
        if (matches.empty() || nth > matches.size()) {
            why = "no visible object " + words[at].substr(1);
            return std::nullopt;
        }
        // Where each is drawn: its own graphic, else the bounds of the graphics under it.
        const auto drawnAt = [width, height](const SceneObject* object) {
            std::optional<Rect> own;
            std::optional<Rect> under;
            for (const UI::DrawItem& item : UI::UIDrawList::items()) {
                if (!Visible(item, width, height)) continue;
                // Cut to the clip, so the point lands on the part that shows: a row from y 100 to
                // 200 clipped below 150 is pressed at 175 and not at 150.
                const Rect r = item.clip ? Rect::MinMaxRect(std::max(item.screenRect.xMin(), item.clip->xMin()),
                                                             std::max(item.screenRect.yMin(), item.clip->yMin()),
                                                             std::min(item.screenRect.xMax(), item.clip->xMax()),
                                                             std::min(item.screenRect.yMax(), item.clip->yMax()))
                                         : item.screenRect;
                if (item.graphic->sceneObject() == object) own = r;
                for (const Transform* t = item.graphic->transform(); t; t = t->parent()) {
                    if (t->sceneObject() != object) continue;
                    under = under ? Rect::MinMaxRect(std::min(under->xMin(), r.xMin()), std::min(under->yMin(), r.yMin()),
                                                     std::max(under->xMax(), r.xMax()), std::max(under->yMax(), r.yMax()))
                                  : r;
                    break;
                }
            }
            // `under` is set whenever `own` is not: each match was found by going up from a
            // visible item, and the same items are walked here.
            return own ? *own : *under;
        };
        // "#n" counts in reading order, top to bottom, then left to right (lists recycle their
        // rows, so drawing order says nothing of where a row is).
        std::vector<std::pair<const SceneObject*, Rect>> placed;
        for (const SceneObject* match : matches) placed.emplace_back(match, drawnAt(match));
        // Without a count, the match whose first visible graphic came last in the draw list.
        const SceneObject* found = placed.back().first;
        Rect shown = placed.back().second;
        if (nth > 0) {
            std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
                // The sums are twice the centre heights, so a difference of 2 means centres one
                // pixel apart; closer ones are compared by their left edges. The larger sum comes
                // first because y grows upwards here.
                const float ay = a.second.yMax() + a.second.yMin();
                const float by = b.second.yMax() + b.second.yMin();
                if (std::abs(ay - by) > 2.0f) return ay > by;
                return a.second.xMin() < b.second.xMin();
            });
            found = placed[nth - 1].first;
            shown = placed[nth - 1].second;
        }

        lastTarget_ = found;
        std::string where;
        // The full path from the root is logged, to show which of several objects with the same
        // name was taken.
        for (const Transform* t = found->transform(); t; t = t->parent()) where = t->sceneObject()->name() + (where.empty() ? "" : "/") + where;
        Log::Info("play: " + words[at] + " is " + where);
        const float x = (shown.xMin() + shown.xMax()) * 0.5f;
        const float y = (shown.yMin() + shown.yMax()) * 0.5f;
        // The engine counts y from the bottom: at a height of 1000, a rectangle from 200 to 300
        // has its centre at 250 and gives 750.
        return SDL_Point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(static_cast<float>(height) - y))};
    }
    const std::optional<double> x = Number(words[at]);
    const std::optional<double> y = at + 1 < words.size() ? Number(words[at + 1]) : std::nullopt;
    if (!x || !y) {
        why = "a target is X Y in reference units or @name";
        return std::nullopt;
    }
    if (next) *next = at + 2;
    const double px = *x / kReferenceWidth * width;
    const double py = *y / kReferenceHeight * height;
    // On a target 720 wide, X 540 gives 360 and X 1080 gives 720, which is one past the last pixel
    // and becomes 719.
    return SDL_Point{std::clamp(static_cast<int>(px), 0, width - 1), std::clamp(static_cast<int>(py), 0, height - 1)};
}

// Tests the expectation once, as things stand now. False alone means "not yet", and the caller may
// try again; failed_ is set as well when no waiting could help, such as a malformed line or an
// unknown value.
bool ScriptPlayer::Holds(const Command& command, std::string& why) {
    std::size_t end = 0;
    // Called for `end` alone; the seconds were taken by Start.
    Within(command.words, end);
    const std::vector<std::string>& w = command.words;
    if (end < 2) {
        why = "expect what?";
        failed_ = true;
        return false;
    }
    const std::string& what = w[1];
    const std::string operand = Joined(w, 2, end);
    if (what == "log" || what == "nolog") {
        bool seen = false;
        {
            // Nothing may be logged while this is held, since the sink added in Load takes the
            // same mutex. The search covers the lines kept since Load, not just those since the
            // last command.
            const std::lock_guard lock(*logGuard_);
            for (const std::string& line : *log_) {
                if (line.find(operand) != std::string::npos) {
                    seen = true;
                    break;
                }
            }
        }
        if (seen != (what == "log")) why = what == "log" ? "no such line was logged" : "such a line was logged";
        return seen == (what == "log");
    }
    if (what == "text" || what == "notext") {
        // Collected for the message: a failed "text" lists what was on the screen instead. The
        // operand must lie within one text element, as they are searched one by one.
        std::vector<std::string> shown;
        bool seen = false;
        for (const UI::DrawItem& item : UI::UIDrawList::items()) {
            const auto* text = dynamic_cast<const UI::Text*>(item.graphic.Get());
            if (!text || text->text().empty() || !Visible(item, lastWidth_, lastHeight_)) continue;
            shown.push_back(text->text());
            if (text->text().find(operand) != std::string::npos) seen = true;
        }
        if (seen != (what == "text")) {
            why = what == "text" ? "not on the screen; the texts are:" : "it is on the screen";
            if (what == "text") {
                for (const std::string& s : shown) why += " [" + s + "]";
            }
        }
        return seen == (what == "text");
    }
    // Cannot hold while frames are still being played. GameQuit is what accepts the quit; here the
    // expectation just runs into its time limit.
    if (what == "quit") {
        why = "the game did not quit";
        return false;
    }
    // expect VALUE OP OPERAND
    if (end != 4) {
        why = "expect VALUE OP OPERAND";
        failed_ = true;
        return false;
    }
    // The source is asked again at each check, so a waiting expectation sees the value change.
    const std::optional<std::string> value = Source() ? Source()(what) : std::nullopt;
    if (!value) {
        why = "the game has no value " + what;
        failed_ = true;
        return false;
    }
    std::string against = w[3];
    // $NAME stands for a remembered value, which may come from an earlier run through
    // remembered.tsv.
    if (against.starts_with("$")) {
        const auto kept = remembered_.find(against.substr(1));
        if (kept == remembered_.end()) {
            why = "nothing was remembered as " + against.substr(1);
            failed_ = true;
            return false;
        }
        against = kept->second;
    }
    const std::string& op = w[2];
    const std::optional<double> a = Number(*value);
    const std::optional<double> b = Number(against);
    bool holds = false;
    // Two numbers are compared as numbers, so 10 is above 9 and 1.0 equals 1; otherwise both sides
    // are compared as text, for equality alone.
    if (a && b) {
        holds = op == "==" ? *a == *b : op == "!=" ? *a != *b : op == "<" ? *a < *b : op == "<=" ? *a <= *b : op == ">" ? *a > *b
                                                                                                      : op == ">=" ? *a >= *b
                                                                                                                   : false;
    } else if (op == "==" || op == "!=") {
        holds = (*value == against) == (op == "==");
    } else {
        why = "only == and != compare words";
        failed_ = true;
        return false;
    }
    // Reached with an unknown sign only when both sides are numbers, where the chain above gave
    // false; the branch for words has already refused it.
    if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=") {
        why = "unknown comparison " + op;
        failed_ = true;
        return false;
    }
    if (!holds) why = what + " is " + *value + ", not " + op + " " + against;
    return holds;
}

// Asks the event system what lies at the middle of the pixel, with y turned back: row 750 of 1000
// is 249.5 from the bottom. Uses the object that the latest Target call found.
bool ScriptPlayer::Reachable(SDL_Point at, int height, std::string& why) const {
    const SceneObject* target = lastTarget_;
    // X Y names no object, so there is nothing that could be covered.
    if (!target) return true;
    // What a finger there would press: the target itself or something inside it, not a popup's
    // dim or a panel drawn over it.
    const UI::RaycastResult hit =
        UI::EventSystem::Raycast(Vector2(static_cast<float>(at.x) + 0.5f, static_cast<float>(height - at.y) - 0.5f));
    if (!hit.isValid()) return true;
    // The hit must be the target or lie below it. Naming a label whose button takes the press
    // therefore fails: the button is above the label, not inside it.
    for (const Transform* t = hit.gameObject->transform(); t; t = t->parent()) {
        if (t->sceneObject() == target) return true;
    }
    std::string path;
    for (const Transform* t = hit.gameObject->transform(); t; t = t->parent()) path = t->sceneObject()->name() + (path.empty() ? "" : "/") + path;
    why = "the target is covered by " + path;
    return false;
}

// Begins one command. Done means it needed no frame and the next may follow at once; Running means
// a frame must pass first. What belongs to this frame is pushed to SDL now, the rest goes to
// later_.
ScriptPlayer::Status ScriptPlayer::Start(const Command& command, SDL_Window* window, int width, int height) {
    const std::vector<std::string>& w = command.words;
    const std::string& verb = w[0];
    const Uint32 windowId = SDL_GetWindowID(window);
    std::string why;
    const auto button = [windowId](SDL_Point at, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.timestamp = SDL_GetTicks();
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        return e;
    };
    // Built from pointer_ and pressed_ as they are at the call, so pointer_ may change only after
    // the motion was made, and pressed_ must already be right.
    const auto motion = [windowId, this](SDL_Point at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.timestamp = SDL_GetTicks();
        e.motion.windowID = windowId;
        e.motion.state = pressed_ ? SDL_BUTTON_LMASK : 0;
        e.motion.x = at.x;
        e.motion.y = at.y;
        e.motion.xrel = at.x - pointer_.x;
        e.motion.yrel = at.y - pointer_.y;
        return e;
    };
    const auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    // Becomes the text beside the next picture in steps.tsv; it includes the screenshot command
    // itself.
    sinceShot_ += (sinceShot_.empty() ? "" : " | ") + command.text;

    if (verb == "press" || verb == "move" || verb == "release" || verb == "click") {
        std::size_t next = 0;
        const std::optional<SDL_Point> at = Target(w, 1, width, height, why, &next);
        if (!at) return Fail(command, why), Status::Failed;
        // A press must arrive at the named object; a move or a release may end over something
        // else.
        if ((verb == "press" || verb == "click") && !Reachable(*at, height, why)) return Fail(command, why), Status::Failed;
        Log::Info("play: " + verb + " at " + std::to_string(at->x) + ", " + std::to_string(at->y));
        push(motion(*at));
        pointer_ = *at;
        if (verb == "press" || verb == "click") {
            push(button(*at, true));
            pressed_ = true;
        }
        if (verb == "release") {
            push(button(*at, false));
            pressed_ = false;
        }
        if (verb == "click") {
            int hold = 0;
            if (next < w.size()) {
                const std::optional<int> frames = next + 1 < w.size() && w[next] == "hold" ? Frames(w, next + 1) : std::nullopt;
                if (!frames) return Fail(command, "click TARGET [hold N]"), Status::Failed;
                hold = *frames;
            }
            if (hold == 0) {
                push(button(*at, false));
            } else {
                // Empty events each use up one frame. With "hold 3" two of them go ahead of the
                // release, which is then posted at the third BeforeFrame after this one.
                for (int i = 1; i < hold; ++i) later_.push_back(SDL_Event{});
                later_.push_back(button(*at, false));
            }
            pressed_ = hold > 0;
            // The button counts as held until BeforeFrame has emptied the queue.
            if (hold > 0) releaseAfterLater_ = true;
        }
        return Status::Running;
    }
    if (verb == "drag") {
        std::size_t next = 0;
        const std::optional<SDL_Point> from = Target(w, 1, width, height, why, &next);
        if (!from) return Fail(command, why), Status::Failed;
        // Must come before the second Target call, which replaces the object being compared. Just
        // the start is tested, as that is where the press falls.
        if (!Reachable(*from, height, why)) return Fail(command, why), Status::Failed;
        const std::optional<SDL_Point> to = Target(w, next, width, height, why, &next);
        if (!to) return Fail(command, why), Status::Failed;
        int steps = kDragFrames;
        if (next < w.size()) {
            const std::optional<int> n = Frames(w, next);
            if (!n || *n < 1) return Fail(command, "drag FROM TO [frames]"), Status::Failed;
            steps = *n;
        }
        // Set before the motion is built, so the jump to the start reports no relative movement.
        pointer_ = *from;
        push(motion(*from));
        push(button(*from, true));
        pressed_ = true;
        for (int i = 1; i <= steps; ++i) {
            // Multiplied before dividing, so the last step ends exactly on the target: from 100 to
            // 200 in 10 steps gives 110, 120 and so on to 200.
            const SDL_Point p{from->x + (to->x - from->x) * i / steps, from->y + (to->y - from->y) * i / steps};
            later_.push_back(motion(p));
            // Runs ahead of the events that are still queued, so each move's relative part is
            // measured from the move before it.
            pointer_ = p;
        }
        later_.push_back(button(*to, false));
        releaseAfterLater_ = true;
        return Status::Running;
    }
    if (verb == "wheel") {
        std::size_t next = 0;
        const std::optional<SDL_Point> at = Target(w, 1, width, height, why, &next);
        const std::optional<double> notches = next < w.size() ? Number(w[next]) : std::nullopt;
        if (!at || !notches) return Fail(command, at ? "wheel TARGET NOTCHES" : why), Status::Failed;
        push(motion(*at));
        pointer_ = *at;
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.timestamp = SDL_GetTicks();
        e.wheel.windowID = windowId;
        // SDL takes whole notches here; a fraction is cut off, so 1.5 scrolls by 1.
        e.wheel.y = static_cast<Sint32>(*notches);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(e);
        return Status::Running;
    }
    if (verb == "key") {
        if (w.size() != 2) return Fail(command, "key NAME"), Status::Failed;
        // "back" is the back key of a phone; other names are those SDL knows, such as Escape.
        const SDL_Keycode key = w[1] == "back" ? SDLK_AC_BACK : SDL_GetKeyFromName(w[1].c_str());
        if (key == SDLK_UNKNOWN) return Fail(command, "SDL knows no key " + w[1]), Status::Failed;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.timestamp = SDL_GetTicks();
        e.key.windowID = windowId;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        push(e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        // Released a frame later, so the key is seen held for one frame.
        later_.push_back(e);
        return Status::Running;
    }
    if (verb == "wait") {
        const std::optional<int> frames = Frames(w, 1);
        if (!frames || w.size() > 3) return Fail(command, "wait N [frames] or wait N s"), Status::Failed;
        // Points into commands_, which must not change once playing has begun.
        current_ = &command;
        waitFrames_ = *frames;
        framesWaited_ = 0;
        return Status::Running;
    }
    if (verb == "screenshot") {
        // The name becomes part of a file name: separators and dots are refused, so the picture
        // stays in the gallery folder and AfterFrame can add the ending.
        if (w.size() != 2 || w[1].find_first_of("/\\.") != std::string::npos) {
            return Fail(command, "screenshot NAME (letters, digits, - and _)"), Status::Failed;
        }
        // Just a request: Running lets this frame be drawn, and AfterFrame then writes it.
        captureName_ = w[1];
        captureStep_ = sinceShot_;
        sinceShot_.clear();
        return Status::Running;
    }
    if (verb == "window") {
        if (w.size() != 2) return Fail(command, "window minimize|restore|close"), Status::Failed;
        // The events are only posted: the program reacts as if the window had changed, while the
        // window itself stays as it is.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.timestamp = SDL_GetTicks();
        e.window.windowID = windowId;
        if (w[1] == "minimize") {
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        } else if (w[1] == "restore") {
            e.window.event = SDL_WINDOWEVENT_RESTORED;
        } else if (w[1] == "close") {
            // What SDL sends when the window's close button is pressed: the close, then the quit.
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            push(e);
            e = SDL_Event{};
            e.type = SDL_QUIT;
            e.quit.timestamp = SDL_GetTicks();
        } else {
            return Fail(command, "window minimize|restore|close"), Status::Failed;
        }
        push(e);
        return Status::Running;
    }
    if (verb == "clock") {
        const std::optional<TimeSpan> step = w.size() == 2 ? ClockStep(w[1]) : std::nullopt;
        if (!step) return Fail(command, "clock +N followed by s, m, h or d"), Status::Failed;
        DeviceClock::Advance(*step);
        Log::Info("play: the device clock moved " + w[1]);
        return Status::Done;
    }
    if (verb == "remember") {
        if (w.size() != 4 || w[2] != "as") return Fail(command, "remember VALUE as NAME"), Status::Failed;
        const std::optional<std::string> value = Source() ? Source()(w[1]) : std::nullopt;
        if (!value) return Fail(command, "the game has no value " + w[1]), Status::Failed;
        remembered_[w[3]] = *value;
        // Also written out at once, for a later run to read in Load; the stream closes at the end
        // of the statement.
        std::ofstream(gallery_ / "remembered.tsv", std::ios::app) << w[3] << '\t' << *value << '\n';
        return Status::Done;
    }
    // expect
    std::size_t end = 0;
    withinSeconds_ = Within(w, end);
    if (w.size() >= 2 && w[1] == "quit" && withinSeconds_ == 0.0) withinSeconds_ = kQuitWait;
    // "within" waits until the expectation holds, not for it to stay true: "expect nolog X within
    // 5 s" is done at once when no such line is there yet.
    if (Holds(command, why)) return Status::Done;
    // Without a time limit the first check decides.
    if (failed_ || withinSeconds_ == 0.0) return Fail(command, why), Status::Failed;
    current_ = &command;
    framesWaited_ = 0;
    startedAt_ = std::chrono::steady_clock::now();
    return Status::Running;
}

// Called before each frame with the size that targets and visibility are measured in. After a
// failure or the end it keeps returning the same status.
ScriptPlayer::Status ScriptPlayer::BeforeFrame(SDL_Window* window, int screenWidth, int screenHeight) {
    if (failed_) return Status::Failed;
    if (done_) return Status::Done;
    lastWidth_ = screenWidth;
    lastHeight_ = screenHeight;
    // One event per frame, and no new command until the queue is empty, so a drag or a held click
    // is finished before the script goes on.
    if (!later_.empty()) {
        SDL_Event e = later_.front();
        later_.erase(later_.begin());
        if (e.type != 0) SDL_PushEvent(&e);
        if (later_.empty() && releaseAfterLater_) {
            pressed_ = false;
            releaseAfterLater_ = false;
        }
        return Status::Running;
    }
    if (current_) {
        ++framesWaited_;
        if (IsExpectation(current_->words)) {
            std::string why;
            if (!Holds(*current_, why)) {
                const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
                // Both limits must have passed. "within 2 s" gives up after at least 120 frames
                // and 2 real seconds, so neither a slow machine nor a loop running faster than 60
                // frames a second cuts it short.
                if (failed_ || (framesWaited_ >= withinSeconds_ * kFramesPerSecond && real >= withinSeconds_)) {
                    Fail(*current_, why + " (within " + std::to_string(withinSeconds_) + " s)");
                    return Status::Failed;
                }
                return Status::Running;
            }
        } else if (framesWaited_ < waitFrames_) {
            return Status::Running;
        }
        // What was waited for is over, and the next command starts in this same call without
        // losing a frame.
        current_ = nullptr;
    }
    while (next_ < commands_.size()) {
        // Advanced before the command starts, so between frames next_ is the first command not
        // begun, which GameQuit relies on.
        const Command& command = commands_[next_++];
        const Status status = Start(command, window, screenWidth, screenHeight);
        if (status == Status::Failed) return status;
        // Commands without events (remembering, a clock move, an expectation that holds) do not
        // take a frame of their own.
        if (status == Status::Running) return status;
    }
    done_ = true;
    Log::Info("play: " + file_.filename().string() + " done");
    // The end of a script closes the window, as the player would.
    SDL_Event e{};
    e.type = SDL_QUIT;
    e.quit.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
    return Status::Done;
}

// Takes the frame just drawn, which may be null; false when a requested picture could not be
// written, which also fails the script.
bool ScriptPlayer::AfterFrame(SDL_Surface* frame) {
    if (!captureName_) return true;
    const std::string name = *captureName_;
    // Cleared before writing, so one request makes one attempt.
    captureName_.reset();
    ++pictures_;
    const std::string number = std::to_string(pictures_);
    // Two digits at least, so that names sort in order: 07-shop.png, then 10-shop.png.
    const std::filesystem::path file = gallery_ / ((number.size() < 2 ? "0" : "") + number + "-" + name + ".png");
    try {
        if (!frame) throw DesktopError("no frame was captured");
        WritePng(frame, file);
    } catch (const DesktopError& error) {
        Log::Error("play: " + file_.string() + ": screenshot " + name + ": " + error.what());
        failed_ = true;
        return false;
    }
    // Added only after the picture was written, so that the number of rows stays the number of
    // pictures for the next run's Load.
    std::ofstream steps(gallery_ / "steps.tsv", std::ios::app);
    steps << file.filename().string() << '\t' << OneLine(captureStep_) << '\n';
    return true;
}

// Tells whether the program may quit at this point: true when the run is complete or its last line
// expects the quit, false with a logged reason otherwise.
bool ScriptPlayer::GameQuit() {
    if (done_ || failed_) return !failed_;
    // Every command was played (the last one closed the window): the run is over as written.
    if (!current_ && later_.empty() && next_ >= commands_.size()) {
        done_ = true;
        Log::Info("play: " + file_.filename().string() + " done");
        return true;
    }
    // The command being waited on, else the one that would have started next: a click that quits
    // the game is accepted before the "expect quit" after it has begun.
    const Command* expected = current_;
    if (!expected && next_ < commands_.size()) expected = &commands_[next_];
    const bool quitExpected = expected && expected->words.size() >= 2 && expected->words[0] == "expect" && expected->words[1] == "quit";
    // Nothing of this run can be played after a quit, so the expectation has to be its last
    // command; what follows a "restart" belongs to another run.
    const bool last = expected && expected == &commands_.back();
    if (quitExpected && last) {
        done_ = true;
        Log::Info("play: " + file_.filename().string() + " done (the game quit)");
        return true;
    }
    if (quitExpected) return Fail(*expected, "the game quit here, but the script goes on after this line");
    if (expected) return Fail(*expected, "the game quit before this line");
    // Left for a quit while events of the last command are still queued, so there is at least one
    // command to name.
    return Fail(commands_.back(), "the game quit");
}

}  // namespace Engine::Desktop
