#pragma once
// DataStorage<T>: one content object of type T bound to one file, loaded once when the storage is
// constructed and written whole, when its owner asks.
//
// Opening (the constructor) looks at three files, newest first: "<path>-tmp" (a save whose last
// renames did not happen: complete and newest when it passes the checks), <path> and "<path>-bak"
// (the previous file, left by a save cut short). The first that reads and decodes is the content;
// when it is not <path> itself the error "[DataStorage] Recover {path} from {file}" names what was
// loaded instead. The older ones are checked too, so that no damaged file is left where a save
// would replace it.
// - A damaged file (it reads, but does not decode, or is longer than the encoding allows) is never
//   left where a save would overwrite it: it is moved aside to "<file>.damaged-<UTC time>" and
//   logged as "[DataStorage] Exception deserialize {file} as {T}: {message} {kind}; kept as {aside}".
//   Of these copies the three newest per file are kept. An incomplete "-tmp" is the normal
//   remains of an interrupted write: it is skipped (a warning) and replaced by the next save.
// - No file at all, or none intact: the content is a new, empty T.
// - A file that exists but cannot be read (no permission, an I/O error, a folder in its place) is
//   not damage: the storage logs "[DataStorage] Cannot read {file}: {reason}", starts empty and
//   refuses every save (SaveRefusedError), so the file is never overwritten. ReadError() tells the
//   owner, who stops the game.
// - A copy loaded from "<path>-tmp" is put in place at once: renamed over <path> (the older copy
//   there goes) and the folder flushed, before anything else is written. Left where it was, it
//   would be the very file the next save truncates and rewrites, and a kill during that write
//   would leave only the older <path>. When the rename fails it is logged, and every save first
//   tries it again and is refused (SaveFileError) while it still fails.
// Opening never rewrites a file's bytes: setting a damaged one aside and putting a loaded "-tmp"
// in place are its only changes to the folder. It first waits for the SaveWriter, so that it
// reads what was last saved.
//
// Saving to a path (Save(), Save(path); SaveFileSequence::Write):
//   0. The whole content is serialized in memory first (SnapshotBytes), so that a content that
//      cannot be written leaves every file as it was.
//   1. "<path>-tmp" is written and flushed to the device (fsync 1).
//   2. When path exists it is renamed to "<path>-bak" (replacing an old one).
//   3. "<path>-tmp" is renamed to path.
//   4. The folder is flushed, which makes both renames durable (fsync 2).
//   5. "<path>-bak" is deleted (a leftover is harmless: the next save replaces it).
// A crash at any point leaves the previous or the new complete file under one of the three
// names, which the next opening finds. A failure is logged as the error
// "[DataStorage] Saving {path} error {message} {kind}" and raised again (SaveFileError); an
// incomplete "-tmp" of a failed write is removed. {kind} is the type of the exception: C++
// exceptions carry no stack trace. Saving never changes the content in memory.
//
// Main thread only, except SaveFileSequence::Write, which the background writer runs.
#include <atomic>
#include <cstdint>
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
#include "economy/storage/SaveWriter.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"

// A save that did not reach the disk (the reason is the message).
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A save refused because the storage could not read its file: writing would destroy it.
class SaveRefusedError : public SaveFileError {
public:
    using SaveFileError::SaveFileError;
};

// The steps of a save, in order, for fault injection, and the one step of an opening that changes
// the folder: AfterLoadingTemporary, the opening has loaded "<path>-tmp" and is about to put it in
// place (Crash: the process is killed right after loading from "-tmp"; Fail: the rename fails).
enum class SaveStep {
    WriteTemporary,
    SyncTemporary,
    MoveToBackup,
    MoveTemporary,
    SyncFolder,
    DeleteBackup,
    AfterLoadingTemporary
};
// Fail: the step's system call fails (EIO). Crash: the process dies right before the step (for
// WriteTemporary: after half the bytes); nothing is cleaned up.
enum class SaveFault { Fail, Crash };

class SaveFileSequence {
public:
    static std::string BackupPath(std::string_view path) { return std::string(path) + "-bak"; }
    static std::string TemporaryPath(std::string_view path) { return std::string(path) + "-tmp"; }

    // The names one save of a path uses, built once for a writer that saves the file again and
    // again.
    struct Paths {
        explicit Paths(std::string file);
        std::string path;
        std::string temporary;
        std::string backup;
        std::string folder;
    };

    // One candidate file of an opening.
    struct Candidate {
        enum class State { Missing, Read, TooLong };
        State state = State::Missing;
        std::string bytes;
        std::uintmax_t size = 0;
    };
    // Throws SaveFileUnreadable when the file exists but cannot be read. A file longer than
    // maxBytes is not read at all.
    static Candidate Read(const std::string& file, std::size_t maxBytes);
    // Moves a damaged file to "<file>.damaged-<UTC time>" and keeps the three newest of those;
    // returns the new name. Throws SaveFileUnreadable when it cannot be moved (saving over it
    // would destroy it).
    static std::string MoveAside(const std::string& file);
    // Whether anything of a save of path is in its folder: the file, its "-tmp" or "-bak"
    // sibling, or a damaged copy set aside. The answer is the same before and after an opening
    // recovers the file. No side effects.
    static bool HasAnyCopy(const std::string& path);

    // Steps 1 to 5 of saving; throws SaveFileError. Safe on any one thread at a time per path.
    static void Write(const std::string& path, std::string_view bytes);
    // The same; allocates nothing unless it fails.
    static void Write(const Paths& paths, std::string_view bytes);
    // Renames "<path>-tmp" over path and flushes the folder; the reason when that fails. Throws
    // SaveFileError only for a crash injected at AfterLoadingTemporary.
    static std::optional<std::string> PutTemporaryInPlace(const std::string& path);

    // Tests: one fault for the next save (then forgotten); a read failure (errno) for every read
    // of `file` until cleared; the number of fsyncs made so far.
    static void InjectFaultForTests(SaveStep step, SaveFault fault = SaveFault::Fail);
    static void InjectReadFailureForTests(const std::string& file, int error);
    static void ClearFaultForTests();
    static std::uint64_t SyncCountForTests();
};

// A file that exists and cannot be read; the message names the file and the reason.
class SaveFileUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
    // Why the file could not be read at opening; none when it was read or absent.
    const std::optional<std::string>& ReadError() const { return readError_; }

    virtual void Save() { Save(path_); }

    void Save(const std::string& path) {
        try {
            SaveFileSequence::Write(path, SnapshotBytes());
        } catch (const std::exception& e) {
            LogSaveError(path, e);
            throw;
        }
    }

    // Replaces the content with `content` and saves it; none is refused.
    void Save(std::optional<T> content) {
        if (!content) throw std::invalid_argument("Cannot save NULL to " + path_);
        data = std::move(*content);
        ++generation_;
        Save(path_);
    }

    // The bytes a save writes now (for a writer elsewhere). Refused while the file was unreadable.
    // Refused too while a copy loaded from "-tmp" cannot be put in place (the write would
    // truncate it).
    std::string SnapshotBytes() const {
        CheckWritable();
        return serializer->Serialize(data);
    }

    // The same bytes, serialised into a buffer the storage keeps, refused alike. The caller may
    // take them by swapping buffers (SaveWriter::EnqueueKept): whatever buffer it leaves here
    // lends its capacity to the next snapshot, so that a steady save allocates nothing.
    std::string& KeptSnapshot() {
        CheckWritable();
        serializer->SerializeInto(data, snapshot_);
        return snapshot_;
    }

    static void LogSaveError(const std::string& path, const std::exception& e) {
        Engine::Log::Error(
            fmt::format("[DataStorage] Saving {} error {} {}", path, e.what(), Engine::TypeNameOf(typeid(e))));
    }

    virtual void Clear() {}

protected:
    void SetPath(std::string path) { path_ = std::move(path); }

    std::string path_;
    std::shared_ptr<const ISerializer<T>> serializer;
    T data{};
    // Changes whenever entries of `data` may have been erased or replaced wholesale, so that
    // subclasses can keep pointers into it.
    std::uint64_t generation_ = 0;

private:
    void Load() {
        // A snapshot still on its way to the disk is part of what this file holds, and a file
        // caught halfway through its save sequence must not be judged.
        SaveWriter::Instance().Wait();
        const std::string files[] = {SaveFileSequence::TemporaryPath(path_), path_,
                                     SaveFileSequence::BackupPath(path_)};
        try {
            bool loaded = false;
            std::string loadedFrom;
            for (const std::string& file : files) {
                SaveFileSequence::Candidate candidate = SaveFileSequence::Read(file, serializer->MaxFileBytes());
                if (candidate.state == SaveFileSequence::Candidate::State::Missing) continue;
                try {
                    if (candidate.state == SaveFileSequence::Candidate::State::TooLong) {
                        throw StorageFormatError(
                            fmt::format("a file of {} bytes is longer than a save file can be", candidate.size));
                    }
                    T content = serializer->Deserialize(candidate.bytes);
                    // An older intact copy is left for the next save to replace.
                    if (loaded) continue;
                    data = std::move(content);
                } catch (const std::exception& e) {
                    Damaged(file, e);
                    continue;
                }
                loaded = true;
                loadedFrom = file;
            }
            if (loaded && loadedFrom != path_) {
                Engine::Log::Error(fmt::format("[DataStorage] Recover {} from {}", path_, loadedFrom));
            }
            if (loaded && loadedFrom == SaveFileSequence::TemporaryPath(path_)) {
                if (auto error = SaveFileSequence::PutTemporaryInPlace(path_)) {
                    temporaryNotInPlace_ = true;
                    Engine::Log::Error(fmt::format("[DataStorage] Cannot put {} in place: {}; saves wait for it",
                                                   loadedFrom, *error));
                }
            }
        } catch (const SaveFileUnreadable& e) {
            data = T{};
            readError_ = e.what();
            Engine::Log::Error(fmt::format("[DataStorage] Cannot read {}", e.what()));
        }
    }

    void Damaged(const std::string& file, const std::exception& e) {
        const std::string kind = Engine::TypeNameOf(typeid(e));
        if (file == SaveFileSequence::TemporaryPath(path_)) {
            Engine::Log::Warning(fmt::format("[DataStorage] Skipped the incomplete {}: {}", file, e.what()));
            return;
        }
        const std::string aside = SaveFileSequence::MoveAside(file);
        Engine::Log::Error(fmt::format("[DataStorage] Exception deserialize {} as {}: {} {}; kept as {}", file,
                                       DataStorageContentName<T>::Name(), e.what(), kind, aside));
    }

    void CheckWritable() const {
        if (readError_) {
            throw SaveRefusedError(fmt::format("not overwritten: it could not be read ({})", *readError_));
        }
        if (temporaryNotInPlace_) {
            if (auto error = SaveFileSequence::PutTemporaryInPlace(path_)) {
                throw SaveFileError(fmt::format("not written: the recovered copy {} is still not in place ({})",
                                                SaveFileSequence::TemporaryPath(path_), *error));
            }
            temporaryNotInPlace_ = false;
        }
    }

    std::optional<std::string> readError_;
    mutable bool temporaryNotInPlace_ = false;
    std::string snapshot_;
};
