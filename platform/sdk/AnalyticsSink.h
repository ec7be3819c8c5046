#pragma once
// Engine::Sdk::AnalyticsSink: where the analytics SDK stand-ins put what a real SDK would have sent,
// so that a person can read it and a test can check it.
//
// Every call of a stand-in becomes one record {"time", "sdk", "kind", "name", "value", "params"}:
// - time: the device clock in UTC, "yyyy-MM-ddTHH:mm:ss.fffZ";
// - sdk: the stand-in's file name ("facebook", "gameanalytics", "appsflyer", "firebase");
// - kind: what was called ("event", "purchase", "design", "progression", ...);
// - value: a number, or null; params: an object with the parameters in the order given, or null.
// A record is appended as one JSON line to "analytics/<sdk>.jsonl" in the document folder (the
// subfolder is made when needed) and flushed at once. A file that would grow past RotateBytes
// (1 MiB) is first renamed to "<sdk>.jsonl.1" (replacing an older one), so that a long run keeps
// at most about 2 MiB per SDK. Without a document folder nothing is written; a failed write is
// logged as a warning once per SDK, reported to KeptFiles (as is the next write that succeeds),
// and the records go on reaching recorders.
//
// AnalyticsRecorder: while one is alive, it also receives every record in memory (tests read the
// records back from it instead of parsing files).
//
// Thread-safe: SDK notices may come from workers.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine::Sdk {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsRecord {
    std::string time;
    std::string sdk;
    std::string kind;
    std::string name;
    std::optional<double> value;
    std::optional<AnalyticsParams> params;

    // The string parameter of that key, when there is one.
    std::optional<std::string> Text(std::string_view key) const;
    // The parameter keys in order (empty without parameters).
    std::vector<std::string> Keys() const;
};

class AnalyticsSink {
public:
    AnalyticsSink() = delete;

    static constexpr std::uintmax_t RotateBytes = 1024 * 1024;
    static constexpr std::string_view FolderName = "analytics";

    static void Record(std::string_view sdk, std::string_view kind, std::string_view name,
                       std::optional<double> value = std::nullopt,
                       std::optional<AnalyticsParams> params = std::nullopt);
    // The JSON line of a record (without the line break).
    static std::string ToJsonLine(const AnalyticsRecord& record);
    // "analytics/<sdk>.jsonl" in the document folder; none without a folder.
    static std::optional<std::filesystem::path> FileOf(std::string_view sdk);
};

class AnalyticsRecorder {
public:
    AnalyticsRecorder();
    ~AnalyticsRecorder();
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    std::vector<AnalyticsRecord> Records() const;
    // The records of one SDK, in order.
    std::vector<AnalyticsRecord> Of(std::string_view sdk) const;
    void Clear();
};

}  // namespace Engine::Sdk
