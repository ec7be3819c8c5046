/*
 * Holds typed values in one sorted map behind a mutex and turns that map into JSON text and back.
 * Readers and setters go through Access, which locks the store and runs Load before the first use;
 * setters mark the state dirty when something really changes. Load hands the file's text to Parse,
 * which returns a complete map or throws. Save serializes the map and clears the mark once the
 * write has succeeded. A file that cannot be read, or a damaged one that cannot be set aside,
 * leaves readError set, and Save refuses while it is.
 */
#include "platform/storage/PlayerPrefs.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <variant>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DamagedFile.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/KeptFiles.h"

namespace Engine {

namespace {

constexpr std::string_view FormatTag = "idle-life-preferences";

using Value = std::variant<std::int32_t, float, std::string>;

struct PrefsState {
    std::mutex mutex;
    bool loaded = false;
    // True while the map differs from what was last loaded or saved; Save does nothing without it.
    bool dirty = false;
    std::optional<std::string> readError;
    // The transparent comparator lets find take a string_view without building a std::string for
    // each lookup.
    std::map<std::string, Value, std::less<>> entries;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF (what JSON text allows).
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length;
        std::uint32_t code;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            code = byte & 0x07;
        } else {
            // A continuation byte (0x80 to 0xBF) cannot start a character, and 0xF8 and above
            // start none.
            return false;
        }
        // The text ends inside a character; checking here keeps the loop below from reading past
        // the end.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length: the smallest code that needs that many bytes. C0 80 decodes
        // to 0, below 0x80, so it is refused as overlong; ED A0 80 decodes to 0xD800 and is
        // refused as a surrogate.
        constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Floats are compared by their bits, not with ==. A NaN set again with the same bits then counts
// as no change, while replacing 0.0 with -0.0 counts as one.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// JSON has no number for NaN or the infinities, so these become texts that FloatFromJson turns
// back. The sign and payload of a NaN are not kept.
nlohmann::json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest float text, carried as the double it denotes, keeps the file readable ("0.1",
    // not "0.10000000149011612"); in the rare case where that double would round to a neighbour
    // when narrowed, the exact double of the float is written instead.
    std::string text = fmt::format("{}", value);
    // For 0.1f the text is "0.1", which parses to the double 0.1; narrowing that gives the bits of
    // 0.1f again, so 0.1 is written. The comparison is by bits so that -0.0 keeps its sign.
    double shortest = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shortest);
    if (error == std::errc() && end == text.data() + text.size() &&
        std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) == std::bit_cast<std::uint32_t>(value))
        return shortest;
    return static_cast<double>(value);
}

// The inverse of FloatToJson; nothing means that the value is not one a float entry can hold, and
// Parse then rejects the whole file.
std::optional<float> FloatFromJson(const nlohmann::json& value) {
    // Whole numbers count too, so a hand-edited 2 loads as 2.0f. A double with more digits than a
    // float holds is rounded to the nearest float.
    if (value.is_number()) {
        double number = value.get<double>();
        // Halfway between the largest float and the next power of two: from there on the number
        // would narrow to infinity, so it is not a float this store wrote.
        constexpr double beyondFloat = 0x1.ffffffp+127;
        if (!std::isfinite(number) || std::fabs(number) >= beyondFloat) return std::nullopt;
        return static_cast<float>(number);
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::string Serialize(const PrefsState& state) {
    // Ordered so that a person opening the file sees what it is first; keys come sorted from the map.
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    for (const auto& [key, value] : state.entries) {
        nlohmann::ordered_json entry;
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = FloatToJson(*f);
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        entries[key] = std::move(entry);
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["format"] = FormatTag;
    root["version"] = PlayerPrefs::FormatVersion;
    root["entries"] = std::move(entries);
    // dump throws on text that is not valid UTF-8. Store refuses such keys and texts before they
    // enter the map, so that check must stay ahead of this call.
    return root.dump(2) + "\n";
}

// Parses a whole file; throws std::runtime_error with the reason when it is not a valid store.
std::map<std::string, Value, std::less<>> Parse(const std::string& text) {
    nlohmann::json root;
    try {
        // The library's exception is rethrown as a runtime_error so that Load can log one plain
        // reason.
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(fmt::format("not valid JSON ({})", e.what()));
    }
    if (!root.is_object()) throw std::runtime_error("not a JSON object");
    auto format = root.find("format");
    if (format == root.end() || *format != FormatTag) throw std::runtime_error("not a preferences file");
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer())
        throw std::runtime_error("no format version");
    // Older and newer versions are refused alike, so raising FormatVersion makes existing files
    // count as damaged unless this function also learns to read them.
    if (*version != PlayerPrefs::FormatVersion)
        throw std::runtime_error(fmt::format("format version {} is not {}", version->dump(), PlayerPrefs::FormatVersion));
    auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_object()) throw std::runtime_error("no entries");

    std::map<std::string, Value, std::less<>> result;
    for (const auto& [key, entry] : entries->items()) {
        // Builds the exception with the key in it; the caller throws it. One bad entry rejects the
        // whole file, so a half-read store is never returned.
        auto bad = [&key = key](std::string_view why) {
            return std::runtime_error(fmt::format("entry '{}' {}", key, why));
        };
        if (!entry.is_object()) throw bad("is not an object");
        auto type = entry.find("type");
        auto value = entry.find("value");
        if (type == entry.end() || !type->is_string() || value == entry.end()) throw bad("has no type or value");
        const auto& kind = type->get_ref<const std::string&>();
        if (kind == "int") {
            if (!value->is_number_integer()) throw bad("is not an integer");
            constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
            constexpr auto highest = std::numeric_limits<std::int32_t>::max();
            // The parser keeps non-negative integers as unsigned and negative ones as signed, and
            // each is tested in its own type. Read as signed, 18446744073709551615 would become -1
            // and pass; compared as unsigned with 2147483647 it is refused.
            bool inRange = value->is_number_unsigned()
                               ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                               : value->get<std::int64_t>() >= lowest && value->get<std::int64_t>() <= highest;
            if (!inRange) throw bad("is out of the 32-bit range");
            auto wide = value->is_number_unsigned() ? static_cast<std::int64_t>(value->get<std::uint64_t>())
                                                    : value->get<std::int64_t>();
            result.emplace(key, static_cast<std::int32_t>(wide));
        } else if (kind == "float") {
            auto number = FloatFromJson(*value);
            if (!number) throw bad("is not a 32-bit float");
            result.emplace(key, *number);
        } else if (kind == "string") {
            if (!value->is_string()) throw bad("is not a string");
            result.emplace(key, value->get<std::string>());
        } else {
            throw bad(fmt::format("has the unknown type '{}'", kind));
        }
    }
    return result;
}

// Replaces the whole state with what the file holds. The caller must hold the mutex.
void Load(PrefsState& state) {
    // Set before anything can fail, so the file is tried once and not again on each access,
    // whatever the outcome.
    state.loaded = true;
    state.dirty = false;
    state.readError.reset();
    state.entries.clear();
    auto path = DocumentFolder::FilePath(PlayerPrefs::FileName);
    if (!path) {
        Log::Error("Preferences start empty: the document folder is unavailable");
        return;
    }
    FileRead read = AtomicFile::Read(*path);
    // No file yet, as on a first start: the store is empty and readError stays unset, so Save may
    // create the file.
    if (read.state == FileRead::State::Missing) return;
    if (read.state == FileRead::State::Unreadable) {
        // Reported by whoever asks ReadError (the app stops with one line); saves refuse meanwhile.
        state.readError = std::move(read.error);
        return;
    }
    try {
        // The map is assigned only after Parse has returned, so an exception cannot leave some of
        // the entries behind.
        state.entries = Parse(read.bytes);
    } catch (const std::exception& e) {
        state.entries.clear();
        try {
            // The damaged file has to be moved before the store is used, because the next Save
            // writes to the same path.
            const auto aside = DamagedFile::SetAside(*path);
            Log::Error(fmt::format("Preferences file '{}' is damaged: {}; kept as '{}', starting with empty preferences",
                                   path->string(), e.what(), aside.string()));
        } catch (const std::system_error& moved) {
            // Saving over it would destroy it, exactly like an unreadable file.
            state.readError = moved.what();
        }
    }
}

// Locks the store and loads it on first use.
struct Access {
    // The lock is taken before loaded is looked at, so two threads making the first call cannot
    // both load. It is held until the Access goes out of scope. The mutex is not recursive: a
    // method that holds an Access must not call another PlayerPrefs method, or it would wait for
    // itself.
    Access() : lock(State().mutex), state(State()) {
        if (!state.loaded) Load(state);
    }
    std::unique_lock<std::mutex> lock;
    PrefsState& state;
};

bool AcceptableText(std::string_view what, std::string_view text) {
    if (IsValidUtf8(text)) return true;
    Log::Error(fmt::format("Preference {} refused: it is not valid UTF-8", what));
    return false;
}

// The common path of the three setters. The texts are checked before the lock is taken, so a
// refused call changes nothing and does not load the file.
void Store(std::string_view key, Value value) {
    if (!AcceptableText("key", key)) return;
    if (auto* text = std::get_if<std::string>(&value); text && !AcceptableText("text", *text)) return;
    Access access;
    auto found = access.state.entries.find(key);
    if (found == access.state.entries.end()) {
        access.state.entries.emplace(std::string(key), std::move(value));
    } else if (SameValue(found->second, value)) {
        // The same kind and value leave dirty alone, which spares Save a write. Int 1 over float
        // 1.0 is a different kind, so it replaces the value and marks the store.
        return;
    } else {
        found->second = std::move(value);
    }
    access.state.dirty = true;
}

// Null both for a missing key and for a value of another kind, which is how the typed getters come
// to return their default. The pointer leads into the map, so it may be used only while the
// caller's Access is alive.
template <typename T>
const T* Find(const PrefsState& state, std::string_view key) {
    auto found = state.entries.find(key);
    return found == state.entries.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store(key, value); }

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    Access access;
    auto* value = Find<std::int32_t>(access.state, key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Store(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Access access;
    auto* value = Find<float>(access.state, key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Access access;
    auto* value = Find<std::string>(access.state, key);
    // The returned string is a copy made while the lock is still held, so later changes to the
    // store cannot affect it.
    return value ? *value : std::string(defaultValue);
}

bool PlayerPrefs::TryGetString(std::string_view key, std::string& out) {
    Access access;
    auto* value = Find<std::string>(access.state, key);
    if (!value) return false;
    out.assign(*value);
    return true;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Access access;
    return access.state.entries.find(key) != access.state.entries.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Access access;
    auto found = access.state.entries.find(key);
    // Deleting a missing key is no change and must not cause a write.
    if (found == access.state.entries.end()) return;
    access.state.entries.erase(found);
    access.state.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Access access;
    // An already empty store stays unmarked, so clearing it again writes nothing.
    if (access.state.entries.empty()) return;
    access.state.entries.clear();
    access.state.dirty = true;
}

// Locks directly instead of through Access, so saving a store that nobody has used does not load
// it. With nothing loaded or nothing changed there is nothing to write, and the answer is true.
bool PlayerPrefs::Save() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.loaded || !state.dirty) return true;
    auto path = DocumentFolder::FilePath(FileName);
    if (!path) {
        Log::Error("Preferences not saved: the document folder is unavailable");
        // Without a folder there is no full path to report, so the bare file name stands in for
        // it.
        KeptFiles::NotWritten(std::string(FileName));
        return false;
    }
    // The map lacks whatever the file on disk holds, so writing it would lose those entries. dirty
    // stays set, and later calls are refused too until the state is loaded afresh.
    if (state.readError) {
        Log::Error(fmt::format("Preferences not saved: {} could not be read and is not written over", *state.readError));
        KeptFiles::NotWritten(*path);
        return false;
    }
    // The mutex is held during the write, so no setter can change the map between Serialize and
    // the clearing of dirty below; such a change would otherwise be lost to the next Save.
    if (!AtomicFile::WriteAll(*path, Serialize(state))) {
        KeptFiles::NotWritten(*path);
        return false;
    }
    KeptFiles::Written(*path);
    // Also takes off the bare name that an earlier call without a folder may have reported; the
    // full path alone would not match it.
    KeptFiles::Written(std::string(FileName));
    state.dirty = false;
    return true;
}

// Going through Access makes sure a load has been tried, so an empty answer does not merely mean
// that nobody has looked yet.
std::optional<std::string> PlayerPrefs::ReadError() {
    Access access;
    return access.state.readError;
}

bool PlayerPrefs::Flush() { return Save(); }

void PlayerPrefs::ResetForTests() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Clearing loaded is what makes the next Access read the file again.
    state.loaded = false;
    state.dirty = false;
    state.readError.reset();
    state.entries.clear();
}

}  // namespace Engine
