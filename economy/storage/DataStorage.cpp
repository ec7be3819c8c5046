/*
 * Keeps a save file replaceable without losing the previous one to an interrupted save. Write
 * builds the new content in a temporary file, flushes it, renames the current file to the backup
 * and the temporary into place, flushes the folder, and only then deletes the backup. Read loads
 * one candidate file within a size bound, and PutTemporaryInPlace completes the last rename for a
 * temporary that was loaded. Errors are thrown, except that PutTemporaryInPlace returns a text
 * when its rename fails. The shared state is a mutex-guarded set of simulated faults and a counter
 * of flushes.
 */
#include "economy/storage/DataStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/storage/DamagedFile.h"

namespace {

// `save` is a single slot, emptied when it is taken; entries in `reads` stay in force until they
// are cleared. `lock` guards both.
struct Faults {
    std::mutex lock;
    std::optional<std::pair<SaveStep, SaveFault>> save;
    std::map<std::string, int, std::less<>> reads;
};

// Allocated once and never deleted, so it stays usable while other static objects are being
// destroyed.
Faults& TheFaults() {
    static auto* faults = new Faults();
    return *faults;
}

// Counts successful flushes only: a complete Write adds two, one for the file and one for its
// folder.
std::atomic<std::uint64_t> syncCount{0};

std::string ErrorText(int error) { return std::generic_category().message(error); }

// The fault the current save must simulate at `step`, if any (taken once).
std::optional<SaveFault> FaultAt(std::optional<std::pair<SaveStep, SaveFault>>& pending, SaveStep step) {
    // Clearing the slot on a match makes the fault fire once; a fault meant for another step stays
    // pending.
    if (pending && pending->first == step) {
        const SaveFault fault = pending->second;
        pending.reset();
        return fault;
    }
    return std::nullopt;
}

// The lookup is by the exact path text, so two spellings of the same file are different entries.
std::optional<int> ReadFailureFor(const std::string& file) {
    Faults& faults = TheFaults();
    std::lock_guard guard(faults.lock);
    auto it = faults.reads.find(file);
    if (it == faults.reads.end()) return std::nullopt;
    return it->second;
}

// Owns one descriptor and closes it on every way out, including exceptions. A negative value means
// none. Copying is deleted because two owners would close the same number twice.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The error arrives by value, so errno is read before formatting can change it.
[[noreturn]] void Unreadable(const std::string& file, int error) {
    throw SaveFileUnreadable(fmt::format("{}: {}", file, ErrorText(error)));
}

[[noreturn]] void Failed(std::string_view what, const std::string& file, int error) {
    throw SaveFileError(fmt::format("cannot {} {}: {}", what, file, ErrorText(error)));
}

// Derives from SaveFileError, so handlers for a failed save catch it as well.
struct SimulatedCrash : SaveFileError {
    using SaveFileError::SaveFileError;
};

// write may accept fewer bytes than asked: if it takes 4096 of 10000, the next call starts at
// offset 4096. On false, errno is still that of the failed write. Zero bytes succeed without a
// call.
bool WriteFully(int fd, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A bare file name has an empty parent path, and "." lets it be opened as a folder.
std::string Folder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

SaveFileSequence::Candidate SaveFileSequence::Read(const std::string& file, std::size_t maxBytes) {
    Candidate candidate;
    FileHandle fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // Only a missing file is an ordinary result; any other failure to open throws, so it
        // cannot pass for an absent save.
        if (errno == ENOENT) return candidate;
        Unreadable(file, errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) Unreadable(file, errno);
    // Opening a directory read-only succeeds, so it has to be ruled out here.
    if (S_ISDIR(info.st_mode)) Unreadable(file, EISDIR);
    if (!S_ISREG(info.st_mode)) throw SaveFileUnreadable(fmt::format("{}: not a regular file", file));
    candidate.size = static_cast<std::uintmax_t>(info.st_size);
    // The length is known before a byte is read: a file the encoding cannot have written is not
    // loaded into memory.
    if (candidate.size > maxBytes) {
        candidate.state = Candidate::State::TooLong;
        return candidate;
    }
    // Comes after the length check, so a file that is too long is reported as such even with an
    // injected failure.
    if (auto error = ReadFailureFor(file)) Unreadable(file, *error);
    candidate.bytes.resize(static_cast<std::size_t>(candidate.size));
    std::size_t done = 0;
    // The end is known only when read returns 0, which needs spare room in the buffer. For a
    // 100-byte file the first read fills it, the buffer grows to 4196, the second read returns 0
    // and the resize below trims it to 100. That resize also covers a file that shrank after
    // fstat.
    for (;;) {
        if (done == candidate.bytes.size()) {
            // The file may have grown since fstat: read on, but never past the bound.
            if (candidate.bytes.size() > maxBytes) {
                candidate.state = Candidate::State::TooLong;
                candidate.bytes.clear();
                return candidate;
            }
            candidate.bytes.resize(candidate.bytes.size() + 4096);
        }
        const ssize_t n = ::read(fd.Get(), candidate.bytes.data() + done, candidate.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Unreadable(file, errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    candidate.bytes.resize(done);
    candidate.state = Candidate::State::Read;
    return candidate;
}

// Translates the system error, so callers see the same exception type as for a failed Read.
std::string SaveFileSequence::MoveAside(const std::string& file) {
    try {
        return Engine::DamagedFile::SetAside(file).string();
    } catch (const std::system_error& e) {
        throw SaveFileUnreadable(e.what());
    }
}

bool SaveFileSequence::HasAnyCopy(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(Folder(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.rfind(name, 0) != 0) continue;
        const std::string_view rest = std::string_view(entry).substr(name.size());
        // For "game.sav" this accepts the file itself, "game.sav-tmp", "game.sav-bak" and names
        // starting with "game.sav.damaged-", but not "game.sav2", which merely shares the prefix.
        if (rest.empty() || rest.starts_with("-tmp") || rest.starts_with("-bak") || rest.starts_with(".damaged-")) {
            return true;
        }
    }
    return false;
}

// `file` is moved from first, so the other members are derived from `path`, which must therefore
// be declared before them.
SaveFileSequence::Paths::Paths(std::string file)
    : path(std::move(file)), temporary(TemporaryPath(path)), backup(BackupPath(path)), folder(Folder(path)) {}

void SaveFileSequence::Write(const std::string& path, std::string_view bytes) { Write(Paths(path), bytes); }

void SaveFileSequence::Write(const Paths& paths, std::string_view bytes) {
    const std::string& path = paths.path;
    const std::string& backup = paths.backup;
    const std::string& temp = paths.temporary;
    std::optional<std::pair<SaveStep, SaveFault>> pending;
    {
        Faults& faults = TheFaults();
        std::lock_guard guard(faults.lock);
        // Taking the fault out at the start ties it to this save, even if its step is never
        // reached, and frees the lock before any file work.
        pending = std::exchange(faults.save, std::nullopt);
    }
    // A simulated crash stops here and leaves everything as a killed process would.
    const auto step = [&pending](SaveStep s) -> bool {
        // Returning true tells the caller to behave as if its system call had failed, without
        // making the call.
        const auto fault = FaultAt(pending, s);
        if (fault == SaveFault::Crash) throw SimulatedCrash("simulated crash");
        if (fault == SaveFault::Fail) errno = EIO;
        return fault.has_value();
    };

    {
        // This crash is handled apart because the file must first be opened and half written;
        // step() would throw before either. Clearing the slot leaves the later steps unaffected.
        const bool crashMidWrite = pending && pending->first == SaveStep::WriteTemporary &&
                                   pending->second == SaveFault::Crash;
        if (crashMidWrite) pending.reset();
        const bool failWrite = !crashMidWrite && step(SaveStep::WriteTemporary);
        // O_TRUNC discards whatever an earlier interrupted save left under the temporary name.
        FileHandle fd(failWrite ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (fd.Get() < 0) Failed("create", temp, failWrite ? EIO : errno);
        if (crashMidWrite) {
            WriteFully(fd.Get(), bytes.data(), bytes.size() / 2);
            throw SimulatedCrash("simulated crash while writing " + temp);
        }
        if (!WriteFully(fd.Get(), bytes.data(), bytes.size())) {
            // errno is kept first because unlink may overwrite it.
            const int error = errno;
            ::unlink(temp.c_str());
            Failed("write", temp, error);
        }
        const bool failSync = step(SaveStep::SyncTemporary);
        // The content must reach the disk before the renames; otherwise a power cut could leave
        // the final name on incomplete data.
        if (failSync || ::fsync(fd.Get()) != 0) {
            const int error = failSync ? EIO : errno;
            ::unlink(temp.c_str());
            Failed("flush", temp, error);
        }
        ++syncCount;
        // The descriptor is released before closing, so the destructor does not close it again
        // even when close reports an error.
        if (::close(fd.Release()) != 0) {
            const int error = errno;
            ::unlink(temp.c_str());
            Failed("close", temp, error);
        }
    }

    const bool failBackup = step(SaveStep::MoveToBackup);
    if (failBackup || ::rename(path.c_str(), backup.c_str()) != 0) {
        const int error = failBackup ? EIO : errno;
        // ENOENT means there is no current file, as on a first save, and the sequence goes on.
        // Otherwise the rename replaces any older backup.
        if (error != ENOENT) {
            // The previous file is still in place; the new one is dropped so the folder tells the
            // truth about the failed save.
            ::unlink(temp.c_str());
            Failed("move aside", path, error);
        }
    }

    const bool failMove = step(SaveStep::MoveTemporary);
    if (failMove || ::rename(temp.c_str(), path.c_str()) != 0) {
        // The previous file is the backup and the new one the complete "-tmp": opening finds both.
        Failed("rename into place", temp, failMove ? EIO : errno);
    }

    {
        // Flushing the folder makes the renames themselves durable, so it must precede deleting
        // the backup. A failure here throws although the new file already has its final name.
        const bool failFolder = step(SaveStep::SyncFolder);
        const std::string& folder = paths.folder;
        FileHandle dir(failFolder ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() < 0) Failed("open the folder", folder, failFolder ? EIO : errno);
        if (::fsync(dir.Get()) != 0) Failed("flush the folder", folder, errno);
        ++syncCount;
    }

    // The new file is durable; a backup that stays (failure, crash) is only an older copy, which
    // the next save replaces.
    if (!step(SaveStep::DeleteBackup)) ::unlink(backup.c_str());
}

std::optional<std::string> SaveFileSequence::PutTemporaryInPlace(const std::string& path) {
    std::optional<SaveFault> fault;
    {
        Faults& faults = TheFaults();
        std::lock_guard guard(faults.lock);
        // Works on the shared slot directly, so a fault set for a step of Write stays there for
        // the next save.
        fault = FaultAt(faults.save, SaveStep::AfterLoadingTemporary);
    }
    if (fault == SaveFault::Crash) throw SimulatedCrash("simulated crash after loading " + TemporaryPath(path));
    const std::string temp = TemporaryPath(path);
    if (fault == SaveFault::Fail || ::rename(temp.c_str(), path.c_str()) != 0) {
        // With a simulated failure the rename was never tried, so errno would be unrelated.
        const int error = fault ? EIO : errno;
        return fmt::format("cannot rename {} to {}: {}", temp, path, ErrorText(error));
    }
    // The copy is in place now; an unflushed folder only means a power cut could bring back the
    // same intact "-tmp" beside the older file, which the next opening loads again.
    const std::string folder = Folder(path);
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) {
        Engine::Log::Warning(fmt::format("[DataStorage] Cannot flush the folder {}: {}", folder, ErrorText(errno)));
        return std::nullopt;
    }
    ++syncCount;
    return std::nullopt;
}

// Replaces a fault that has not been taken yet, since there is one slot.
void SaveFileSequence::InjectFaultForTests(SaveStep step, SaveFault fault) {
    Faults& faults = TheFaults();
    std::lock_guard guard(faults.lock);
    faults.save = std::make_pair(step, fault);
}

void SaveFileSequence::InjectReadFailureForTests(const std::string& file, int error) {
    Faults& faults = TheFaults();
    std::lock_guard guard(faults.lock);
    faults.reads[file] = error;
}

// The flush counter is not reset.
void SaveFileSequence::ClearFaultForTests() {
    Faults& faults = TheFaults();
    std::lock_guard guard(faults.lock);
    faults.save.reset();
    faults.reads.clear();
}

// Runs from process start, so one operation is measured as the difference between two readings.
std::uint64_t SaveFileSequence::SyncCountForTests() { return syncCount.load(); }
