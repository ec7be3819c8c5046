#pragma once
// DataSaver<T>: one record of type T kept in one file of the app's document folder.
//
// T must be serialisable: convertible to and from JSON (to_json / from_json found for T). That is
// checked when the saver is instantiated, with the message "Data type class must be Serializable."
//
// Contracts:
// - GetDataPath(fileName) = folder + '/' + fileName, or "gameData.dat" for a missing, empty or
//   blank name. A name that would leave the folder (a path separator, "." or "..") is refused
//   with std::invalid_argument. No document folder is std::runtime_error.
// - SaveData creates the folder when missing, writes the record as indented JSON as a whole new
//   file (atomically), and logs "Data saved at <path>" only when the write succeeded; it returns
//   whether it did.
// - LoadData: no file logs "No file to load data" and gives a default T; otherwise the record is
//   read, logged "Data loaded from <path>" and returned. A file that does not parse as a T is
//   the caller's error (the JSON exception propagates).
// - RemoveData deletes the file when present, then logs "Removed data at <path>".
// - JsonSerialize / JsonDeserialize: the same file as compact JSON; no file reads as a default T.
// - BinarySerialize writes a whole new file holding T's own record (CBOR, tagged with T's type
//   name); BinaryDeserialize gives a default T when there is no file, when it does not decode, or
//   when it holds another type's record. Nothing else is ever deserialised from the file.
// All log lines go to the engine's info log.
#include <cctype>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DocumentFolder.h"

namespace Tolvane {

template <class T>
concept JsonSerializable = requires(const T& value, nlohmann::json& json, T& out) {
    json = value;
    nlohmann::from_json(json, out);
};

template <class T>
class DataSaver {
    static_assert(JsonSerializable<T>, "Data type class must be Serializable.");

public:
    static constexpr char PathSeparator = '/';

    explicit DataSaver(std::optional<std::string> fileName = std::nullopt) : filePath(GetDataPath(fileName)) {}

    std::string filePath;

    static std::string GetDataFolder() {
        const auto folder = Engine::DocumentFolder::Path();
        if (!folder) throw std::runtime_error("DataSaver: no document folder");
        return folder->string();
    }

    static std::string GetDataPath(const std::optional<std::string>& fileName) {
        std::string name = "gameData.dat";
        if (fileName && !IsBlank(*fileName)) {
            if (!Engine::DocumentFolder::IsPlainFileName(*fileName)) {
                throw std::invalid_argument("DataSaver: the file name must stay inside the data folder: " + *fileName);
            }
            name = *fileName;
        }
        return GetDataFolder() + PathSeparator + name;
    }

    bool SaveData(const T& data) const {
        std::string text;
        try {
            text = nlohmann::json(data).dump(2);
        } catch (const nlohmann::json::exception&) {
            return false;
        }
        const std::filesystem::path path(filePath);
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (!Engine::AtomicFile::WriteAll(path, text)) return false;
        Engine::Log::Info("Data saved at " + filePath);
        return true;
    }

    T LoadData() const {
        const auto text = Engine::AtomicFile::ReadAll(filePath);
        if (!text) {
            Engine::Log::Info("No file to load data");
            return T{};
        }
        T record{};
        nlohmann::from_json(nlohmann::json::parse(*text), record);
        Engine::Log::Info("Data loaded from " + filePath);
        return record;
    }

    void RemoveData() const {
        std::error_code ec;
        std::filesystem::remove(filePath, ec);
        Engine::Log::Info("Removed data at " + filePath);
    }

    bool JsonSerialize(const T& t) const { return Write(nlohmann::json(t).dump()); }

    T JsonDeserialize() const {
        const auto text = Engine::AtomicFile::ReadAll(filePath);
        if (!text) return T{};
        T record{};
        nlohmann::from_json(nlohmann::json::parse(*text), record);
        return record;
    }

    bool BinarySerialize(const T& t) const {
        const nlohmann::json envelope{{"type", Engine::TypeName<T>()}, {"record", t}};
        const std::vector<std::uint8_t> bytes = nlohmann::json::to_cbor(envelope);
        return Write(std::string(bytes.begin(), bytes.end()));
    }

    T BinaryDeserialize() const {
        const auto bytes = Engine::AtomicFile::ReadAll(filePath);
        if (!bytes) return T{};
        try {
            const nlohmann::json envelope =
                nlohmann::json::from_cbor(*bytes, true, true, nlohmann::json::cbor_tag_handler_t::ignore);
            if (!envelope.is_object() || !envelope.contains("type") || !envelope.contains("record") ||
                envelope["type"] != Engine::TypeName<T>()) {
                return T{};
            }
            T record{};
            nlohmann::from_json(envelope["record"], record);
            return record;
        } catch (const nlohmann::json::exception&) {
            return T{};
        }
    }

    // Only an editor build keeps a separate data folder; there is nothing to clear here.
    static void ClearEditorDataFolder() {}

private:
    static bool IsBlank(std::string_view text) {
        for (char c : text) {
            if (!std::isspace(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }

    bool Write(const std::string& bytes) const {
        const std::filesystem::path path(filePath);
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        return Engine::AtomicFile::WriteAll(path, bytes);
    }
};

}  // namespace Tolvane
