#pragma once
// The engine's preference store: a process-wide key-value store of 32-bit integers, 32-bit floats
// and UTF-8 texts, kept in memory and persisted as one file, FileName, in the document folder.
//
// Contract:
// - Loaded lazily, on the first call of any member. A missing file is an empty store. A damaged
//   file (not the format below, another version, a malformed entry) is never a crash and never
//   written over: it is set aside as DamagedFile describes, logged as an error naming the file and
//   the copy, and the store starts empty. A file that exists but cannot be read (no permission,
//   an I/O error, a folder in its place) is not damage: the store starts empty, ReadError() names
//   it, and every Save is refused (logged, false) so that the entries in it, the purchase records
//   among them, are never replaced; the app stops at start instead. A temporary sibling left by a
//   crash during a save is ignored: the previous file is what loads.
// - Each key holds one value of one kind; setting a value of another kind replaces it. A typed
//   read of a key that is missing or holds another kind returns the caller's default: GetInt of a
//   float key, GetFloat of an int key, GetString of a number are all the default, no conversion.
//   HasKey is true whatever the kind.
// - Keys and texts may be any valid UTF-8, including quotes, newlines and NUL bytes; a key or
//   text that is not valid UTF-8 is refused with an error line (it could not be stored faithfully).
// - Save writes the whole store through AtomicFile, and only when something changed since the
//   last successful save (setting a key to the value it already holds is no change). It returns
//   false (and the store stays changed, so the next Save retries) when the folder is unavailable or
//   the write fails. Flush is Save; the engine calls it on save, pause and quit. The outcome of
//   every write is reported to KeptFiles.
// - Thread-safe behind one lock, although the game uses it from the main thread only.
//
// File format (UTF-8 JSON, meant to be readable by a person):
//   {"format": "idle-life-preferences", "version": 1,
//    "entries": {"<key>": {"type": "int" | "float" | "string", "value": <value>}, ...}}
// Ints are JSON integers in the 32-bit range; floats are JSON numbers written with the shortest
// text that reads back to the same float, and the texts "NaN", "Infinity", "-Infinity" for the
// values JSON has no number for; strings are JSON strings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
public:
    static constexpr std::string_view FileName = "preferences.json";
    static constexpr int FormatVersion = 1;

    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // The text of a key copied into out (which keeps its capacity, so a caller that reads often
    // can keep one string); false, with out untouched, when the key is missing or holds a number.
    static bool TryGetString(std::string_view key, std::string& out);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static bool Save();
    static bool Flush();

    // "<path>: <reason>" when the file exists but could not be read (loading it first if needed).
    static std::optional<std::string> ReadError();

    // Forgets the in-memory store (unsaved changes included), so the next call loads the file again
    // as a restarted process would.
    static void ResetForTests();
};

}  // namespace Engine
