#pragma once
// DataStorage<T>: one content object of type T bound to one file, loaded once when the storage is
// constructed and written whole, when its owner asks.
//
// Opening (the constructor):
//   1. backup = Path + "-bak".
//   2. When the backup exists and Path does not (a save was cut short after it moved the old file
//      aside), the error "[DataStorage] Recover {path} from {backup}" is logged and the backup is
//      moved back to Path.
//   3. When Path exists it is read and deserialized. Any failure (unreadable, damaged) is logged
//      once as the error "[DataStorage] Exception deserialize {path} as {T}: {message} {kind}" and
//      the content starts empty; the file stays on disk until the next save replaces it.
//   4. Otherwise (no file, or a failure) the content is a new, empty T.
// A stray "-tmp" sibling is ignored.
//
// Saving to a path (Save(), Save(path)):
//   0. The whole content is serialized in memory first, so that a content that cannot be
//      written leaves every file as it was.
//   1. backup = path + "-bak", temp = path + "-tmp".
//   2. When path exists: an old backup is deleted, then path is moved to backup.
//   3. temp is written through Engine::AtomicFile (written, flushed to the device, renamed into
//      place, folder flushed); a stray temp is replaced.
//   4. temp is moved to path and the folder is flushed.
//   5. The backup is deleted.
// Any failure is logged as the error "[DataStorage] Saving {path} error {message} {kind}" and
// then raised again to the caller (the frame loop's per-callback catch keeps the game running).
// Whatever step fails, the folder holds the previous complete file or the new complete file,
// possibly under the "-bak" name, which the next opening restores. {kind} is the type of the
// exception: C++ exceptions carry no stack trace. Saving never changes the content in memory.
//
// Main thread only; no locks.
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include <fmt/format.h>

#include "economy/storage/BinarySerializer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"

// The steps of a save that tests can make fail (the next save only, then forgotten). The write of
// the temporary file can also be failed through Engine::AtomicFile's own injection.
enum class SaveStep { MoveToBackup, WriteTemporary, MoveTemporary, DeleteBackup };

class SaveFileSequence {
public:
    static std::string BackupPath(std::string_view path) { return std::string(path) + "-bak"; }
    static std::string TemporaryPath(std::string_view path) { return std::string(path) + "-tmp"; }

    // Steps 1 to 3 of opening: the file's bytes, or nothing when there is no file. Throws when the
    // recovery move or the read fails.
    static std::optional<std::string> Open(const std::string& path);
    // Steps 1 to 5 of saving; throws on failure.
    static void Write(const std::string& path, std::string_view bytes);

    static void InjectFaultForTests(SaveStep step);
    static void ClearFaultForTests();
};

// The name of the content type in the deserialize error line.
template <class T>
struct DataStorageContentName {
    static std::string Name() { return Engine::TypeName<T>(); }
};
template <>
struct DataStorageContentName<StorageDictionary> {
    static std::string Name() { return "StorageDictionary"; }
};

template <class T>
class DataStorage {
public:
    DataStorage(std::string path, std::shared_ptr<const ISerializer<T>> serializer)
        : path_(std::move(path)), serializer(std::move(serializer)) {
        Load();
    }
    virtual ~DataStorage() = default;
    DataStorage(const DataStorage&) = delete;
    DataStorage& operator=(const DataStorage&) = delete;

    const std::string& Path() const { return path_; }
    const T& Data() const { return data; }

    virtual void Save() { Save(path_); }

    void Save(const std::string& path) {
        try {
            const std::string bytes = serializer->Serialize(data);
            SaveFileSequence::Write(path, bytes);
        } catch (const std::exception& e) {
            Engine::Log::Error(fmt::format("[DataStorage] Saving {} error {} {}", path, e.what(),
                                           Engine::TypeNameOf(typeid(e))));
            throw;
        }
    }

    // Replaces the content with `content` and saves it; none is refused.
    void Save(std::optional<T> content) {
        if (!content) throw std::invalid_argument("Cannot save NULL to " + path_);
        data = std::move(*content);
        Save(path_);
    }

    virtual void Clear() {}

protected:
    void SetPath(std::string path) { path_ = std::move(path); }

    std::string path_;
    std::shared_ptr<const ISerializer<T>> serializer;
    T data{};

private:
    void Load() {
        try {
            if (auto bytes = SaveFileSequence::Open(path_)) {
                data = serializer->Deserialize(*bytes);
            }
        } catch (const std::exception& e) {
            data = T{};
            Engine::Log::Error(fmt::format("[DataStorage] Exception deserialize {} as {}: {} {}", path_,
                                           DataStorageContentName<T>::Name(), e.what(),
                                           Engine::TypeNameOf(typeid(e))));
        }
    }
};
