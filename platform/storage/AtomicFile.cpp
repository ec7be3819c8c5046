/*
 * Replaces and reads whole files through POSIX calls. A write takes the pending test fault, then a
 * single-use Writer goes through create, write, sync, rename and folder sync in that order,
 * stopping at the first step that fails. Each step first asks Begin whether to stop as a crash
 * would, then Failing whether to act as if its system call had failed. The two readers share the
 * read loop but not the reporting: one logs, the other returns the reason. The fault settings are
 * shared by all threads under one mutex.
 */
#include "platform/storage/AtomicFile.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include "platform/runtime/Log.h"

namespace Engine {

namespace {

struct InjectedFault {
    AtomicWriteStep step;
    AtomicWriteFault fault;
};

// Guards both pendingFault and readFailures.
std::mutex faultMutex;
std::optional<InjectedFault> pendingFault;
// Keyed by the path's text as given, so "a/b" and "a/./b" are separate entries although they name
// the same file.
std::map<std::string, int, std::less<>> readFailures;

std::optional<int> ReadFailureFor(const std::filesystem::path& path) {
    std::lock_guard lock(faultMutex);
    auto found = readFailures.find(path.string());
    if (found == readFailures.end()) return std::nullopt;
    return found->second;
}

// Copies and clears under one lock, so that of two writes starting together just one gets the
// fault.
std::optional<InjectedFault> TakeFault() {
    std::lock_guard lock(faultMutex);
    auto fault = pendingFault;
    pendingFault.reset();
    return fault;
}

std::string ErrorText(int error) { return std::generic_category().message(error); }

std::string_view StepText(AtomicWriteStep step) {
    switch (step) {
        case AtomicWriteStep::CreateTemporary: return "create";
        case AtomicWriteStep::Write: return "write";
        case AtomicWriteStep::SyncTemporary: return "sync";
        case AtomicWriteStep::Rename: return "rename over";
        case AtomicWriteStep::SyncFolder: return "sync the folder of";
    }
    return "write";
}

// One write attempt; knows which fault, if any, it must simulate.
class Writer {
public:
    Writer(const std::filesystem::path& path, std::optional<InjectedFault> fault)
        : path_(path), temp_(AtomicFile::TemporarySibling(path)), fault_(fault) {}

    // Closes the descriptor after a simulated crash, where Run returns without passing through
    // Fail. The other exits have already set fd_ to -1, so nothing is closed twice.
    ~Writer() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Run(std::string_view bytes) {
        if (!Begin(AtomicWriteStep::CreateTemporary)) return false;
        // A simulated failure sets errno itself, so the line below reports it just like a real
        // one.
        fd_ = Failing() ? -1 : ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) return Fail(AtomicWriteStep::CreateTemporary, errno, false);

        if (!Begin(AtomicWriteStep::Write)) return false;
        if (Failing()) return Fail(AtomicWriteStep::Write, EIO, true);
        // write may take fewer bytes than asked: with 10 bytes and a first call that takes 4, the
        // next one starts at offset 4 and asks for 6. Empty input skips the loop and leaves an
        // empty file.
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Fail(AtomicWriteStep::Write, errno, true);
            done += static_cast<std::size_t>(n);
        }

        if (!Begin(AtomicWriteStep::SyncTemporary)) return false;
        // The data has to be on the device before the rename; otherwise a power cut could leave
        // the target's name pointing at incomplete content.
        if (Failing() || ::fsync(fd_) != 0) return Fail(AtomicWriteStep::SyncTemporary, errno, true);
        int closed = ::close(fd_);
        // Cleared before the result is looked at, because a descriptor must not be closed again
        // even when close reports an error; its number may already belong to another file.
        fd_ = -1;
        if (closed != 0) return Fail(AtomicWriteStep::SyncTemporary, errno, true);

        if (!Begin(AtomicWriteStep::Rename)) return false;
        if (Failing() || ::rename(temp_.c_str(), path_.c_str()) != 0)
            return Fail(AtomicWriteStep::Rename, errno, true);

        if (!Begin(AtomicWriteStep::SyncFolder)) return false;
        return SyncFolder();
    }

private:
    // False when a crash is simulated right before this step.
    bool Begin(AtomicWriteStep step) {
        current_ = step;
        return !(fault_ && fault_->step == step && fault_->fault == AtomicWriteFault::Crash);
    }

    // True when the current step must fail as if its system call had; errno is set to match.
    bool Failing() {
        if (fault_ && fault_->step == current_ && fault_->fault == AtomicWriteFault::Fail) {
            errno = EIO;
            return true;
        }
        return false;
    }

    // Takes the error by value, so the log, close and unlink calls below may change errno freely.
    // The message names the temporary file for the steps that work on it and the target for the
    // rename.
    bool Fail(AtomicWriteStep step, int error, bool removeTemporary) {
        const auto& subject = step == AtomicWriteStep::CreateTemporary || step == AtomicWriteStep::Write ||
                                      step == AtomicWriteStep::SyncTemporary
                                  ? temp_
                                  : path_;
        Log::Error(fmt::format("Cannot {} '{}' (writing '{}'): {}", StepText(step), subject.string(),
                               path_.string(), ErrorText(error)));
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (removeTemporary) ::unlink(temp_.c_str());
        return false;
    }

    bool SyncFolder() {
        auto folder = path_.parent_path();
        // A bare name such as "save.dat" has an empty parent path, which open would reject; its
        // folder is the current one.
        if (folder.empty()) folder = ".";
        int error = 0;
        if (Failing()) {
            error = EIO;
        } else {
            int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir < 0) {
                error = errno;
            } else {
                if (::fsync(dir) != 0) error = errno;
                ::close(dir);
            }
        }
        if (error == 0) return true;
        Log::Error(fmt::format("Cannot sync the folder '{}' after replacing '{}': {}", folder.string(),
                               path_.string(), ErrorText(error)));
        // There is nothing to remove here: the rename has already turned the temporary file into
        // the target.
        return false;
    }

    std::filesystem::path path_;
    std::filesystem::path temp_;
    std::optional<InjectedFault> fault_;
    AtomicWriteStep current_ = AtomicWriteStep::CreateTemporary;
    int fd_ = -1;
};

}  // namespace

std::filesystem::path AtomicFile::TemporarySibling(const std::filesystem::path& path) {
    auto sibling = path;
    // Appends to the name's text, so "save.dat" becomes "save.dat.tmp"; the /= operator would add
    // a path component instead.
    sibling += ".tmp";
    return sibling;
}

bool AtomicFile::WriteAll(const std::filesystem::path& path, std::string_view bytes) {
    Writer writer(path, TakeFault());
    return writer.Run(bytes);
}

std::optional<std::string> AtomicFile::ReadAll(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since building and logging the message may change errno.
        int error = errno;
        if (error != ENOENT) Log::Error(fmt::format("Cannot open '{}': {}", path.string(), ErrorText(error)));
        return std::nullopt;
    }
    std::string content;
    struct stat info {};
    // The size is just a hint that spares reallocations. The loop reads until end of file, so a
    // file that reports size 0 or grows meanwhile is still read to its end.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            Log::Error(fmt::format("Cannot read '{}': {}", path.string(), ErrorText(error)));
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

FileRead AtomicFile::Read(const std::filesystem::path& path) {
    FileRead result;
    // Also drops bytes already read, so a failure halfway through never hands partial content to
    // the caller.
    const auto unreadable = [&result, &path](int error) {
        result.state = FileRead::State::Unreadable;
        result.error = fmt::format("{}: {}", path.string(), ErrorText(error));
        result.bytes.clear();
        return result;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The result starts out as Missing, so it is returned unchanged. Any other error, such as
        // a parent that is not a folder, counts as Unreadable.
        if (errno == ENOENT) return result;
        return unreadable(errno);
    }
    // Closes the descriptor on each return below; the error text is built before this runs, so
    // close cannot disturb errno.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return unreadable(errno);
    // Opening a folder read-only succeeds, so only its mode tells it from a file at this point.
    if (S_ISDIR(info.st_mode)) return unreadable(EISDIR);
    if (!S_ISREG(info.st_mode)) {
        result.state = FileRead::State::Unreadable;
        result.error = path.string() + ": not a regular file";
        return result;
    }
    // Asked only once the path has opened as a regular file: a missing file stays Missing even
    // with a failure injected for it. ReadAll does not look here.
    if (auto error = ReadFailureFor(path)) return unreadable(*error);
    if (info.st_size > 0) result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(errno);
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    result.state = FileRead::State::Read;
    return result;
}

void AtomicFile::InjectReadFailureForTests(const std::filesystem::path& path, int error) {
    std::lock_guard lock(faultMutex);
    readFailures[path.string()] = error;
}

// A second call before the next write replaces the first fault; they do not queue up.
void AtomicFile::InjectFaultForTests(AtomicWriteStep step, AtomicWriteFault fault) {
    std::lock_guard lock(faultMutex);
    pendingFault = InjectedFault{step, fault};
}

void AtomicFile::ClearFaultForTests() {
    std::lock_guard lock(faultMutex);
    pendingFault.reset();
    readFailures.clear();
}

}  // namespace Engine
