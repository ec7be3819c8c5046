/*
 * Turns each analytics call into one JSON line, appends it to the file of its sdk and copies the
 * record to every live AnalyticsRecorder. Record builds the line first, then takes the one mutex
 * that guards the recorder list, their records and the warned names. Recorders register on
 * construction and leave on destruction, so they see only what is reported in between. File
 * trouble is logged and does not stop the recorders from getting the record.
 */
#include "platform/sdk/AnalyticsSink.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Log.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/KeptFiles.h"

namespace Engine::Sdk {

namespace {

struct SinkState {
    std::mutex mutex;
    std::vector<AnalyticsRecorder*> recorders;
    // Keyed by the recorder's address; the recorders are not owned, and each removes its own entry
    // when destroyed.
    std::map<const AnalyticsRecorder*, std::vector<AnalyticsRecord>> recorded;
    std::set<std::string, std::less<>> warned;
};

// Never destroyed: a worker may still report during process exit.
SinkState& State() {
    static SinkState* state = new SinkState();
    return *state;
}

// The visit keeps the stored type, so an integer 1 is written as 1 and a double as 1.0.
nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

// The first problem of an sdk silences every later one of that sdk, even of another kind. The
// caller holds the mutex.
void WarnOnce(SinkState& state, std::string_view sdk, const std::string& text) {
    if (state.warned.insert(std::string(sdk)).second) Log::Warning("[AnalyticsSink] " + text);
}

// Runs under the state's mutex, so the size check, the rename and the write of one line are not
// mixed with another thread's.
void Append(SinkState& state, std::string_view sdk, const std::string& line) {
    const std::optional<std::filesystem::path> file = AnalyticsSink::FileOf(sdk);
    if (!file) return;
    std::error_code ec;
    std::filesystem::create_directories(file->parent_path(), ec);
    if (ec) {
        WarnOnce(state, sdk, "cannot make " + file->parent_path().string() + ": " + ec.message());
        KeptFiles::NotWritten(*file);
        return;
    }
    const std::uintmax_t size = std::filesystem::file_size(*file, ec);
    // With a limit of 1000 and a file of 900 bytes, a line of 99 plus its newline still fits,
    // while one of 100 rotates first. A missing file sets ec and skips this, and an empty file is
    // not rotated even for an oversized line.
    if (!ec && size > 0 && size + line.size() + 1 > AnalyticsSink::RotateBytes) {
        std::filesystem::path older = *file;
        older += ".1";
        // Replaces an earlier ".1", so one older file is kept. If the rename fails, the line still
        // goes to the current file, which then grows past the limit.
        std::filesystem::rename(*file, older, ec);
        if (ec) WarnOnce(state, sdk, "cannot rotate " + file->string() + ": " + ec.message());
    }
    std::ofstream out(*file, std::ios::binary | std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out) {
        WarnOnce(state, sdk, "cannot write " + file->string());
        KeptFiles::NotWritten(*file);
        return;
    }
    KeptFiles::Written(*file);
}

}  // namespace

// The first entry with the key decides; a number under it gives nullopt, just as a missing key
// does.
std::optional<std::string> AnalyticsRecord::Text(std::string_view key) const {
    if (!params) return std::nullopt;
    for (const auto& [k, v] : *params) {
        if (k == key) {
            if (const auto* text = std::get_if<std::string>(&v)) return *text;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<std::string> AnalyticsRecord::Keys() const {
    std::vector<std::string> keys;
    if (params) {
        for (const auto& entry : *params) keys.push_back(entry.first);
    }
    return keys;
}

std::optional<std::filesystem::path> AnalyticsSink::FileOf(std::string_view sdk) {
    const std::optional<std::filesystem::path> folder = DocumentFolder::Path();
    if (!folder || !DocumentFolder::IsPlainFileName(sdk)) return std::nullopt;
    return *folder / FolderName / (std::string(sdk) + ".jsonl");
}

std::string AnalyticsSink::ToJsonLine(const AnalyticsRecord& record) {
    nlohmann::ordered_json line;
    line["time"] = record.time;
    line["sdk"] = record.sdk;
    line["kind"] = record.kind;
    line["name"] = record.name;
    line["value"] = record.value ? nlohmann::ordered_json(*record.value) : nlohmann::ordered_json(nullptr);
    if (record.params) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        // A repeated key keeps its first position but takes the last value.
        for (const auto& [key, value] : *record.params) params[key] = ToJson(value);
        line["params"] = std::move(params);
    } else {
        line["params"] = nullptr;
    }
    // Texts from the game may hold anything; invalid UTF-8 is replaced rather than thrown on.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsSink::Record(std::string_view sdk, std::string_view kind, std::string_view name,
                           std::optional<double> value, std::optional<AnalyticsParams> params) {
    AnalyticsRecord record;
    record.time = DeviceClock::UtcNow().ToString("yyyy-MM-ddTHH:mm:ss.fffZ");
    record.sdk = std::string(sdk);
    record.kind = std::string(kind);
    record.name = std::string(name);
    record.value = value;
    record.params = std::move(params);
    // Time and line are made before the lock, so threads reporting together may be written
    // slightly out of time order.
    const std::string line = ToJsonLine(record);

    SinkState& state = State();
    std::lock_guard lock(state.mutex);
    Append(state, sdk, line);
    for (AnalyticsRecorder* recorder : state.recorders) state.recorded[recorder].push_back(record);
}

AnalyticsRecorder::AnalyticsRecorder() {
    SinkState& state = State();
    std::lock_guard lock(state.mutex);
    state.recorders.push_back(this);
    // Creates the empty list at once, so a recorder has an entry before anything is reported.
    state.recorded[this];
}

AnalyticsRecorder::~AnalyticsRecorder() {
    SinkState& state = State();
    std::lock_guard lock(state.mutex);
    state.recorders.erase(std::remove(state.recorders.begin(), state.recorders.end(), this), state.recorders.end());
    state.recorded.erase(this);
}

std::vector<AnalyticsRecord> AnalyticsRecorder::Records() const {
    SinkState& state = State();
    std::lock_guard lock(state.mutex);
    return state.recorded[this];
}

std::vector<AnalyticsRecord> AnalyticsRecorder::Of(std::string_view sdk) const {
    std::vector<AnalyticsRecord> found;
    // Records() returns a copy and does the locking, so moving out of it leaves the stored records
    // intact.
    for (AnalyticsRecord& record : Records()) {
        if (record.sdk == sdk) found.push_back(std::move(record));
    }
    return found;
}

void AnalyticsRecorder::Clear() {
    SinkState& state = State();
    std::lock_guard lock(state.mutex);
    state.recorded[this].clear();
}

}  // namespace Engine::Sdk
