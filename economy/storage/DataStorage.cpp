#include "economy/storage/DataStorage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/storage/AtomicFile.h"

namespace {

std::optional<SaveStep> injectedFault;

void Checkpoint(SaveStep step, const std::string& path) {
    if (injectedFault && *injectedFault == step) {
        injectedFault.reset();
        throw std::filesystem::filesystem_error("injected fault", path, std::make_error_code(std::errc::io_error));
    }
}

// A rename is durable only once the folder that holds both names has reached the device.
void SyncFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throw std::filesystem::filesystem_error("cannot open the folder", folder,
                                                std::error_code(errno, std::generic_category()));
    }
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) {
        throw std::filesystem::filesystem_error("cannot flush the folder", folder,
                                                std::error_code(error, std::generic_category()));
    }
}

bool Exists(const std::string& path) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) throw std::filesystem::filesystem_error("cannot inspect", path, ec);
    return exists;
}

}  // namespace

std::optional<std::string> SaveFileSequence::Open(const std::string& path) {
    const std::string backup = BackupPath(path);
    if (Exists(backup) && !Exists(path)) {
        Engine::Log::Error(fmt::format("[DataStorage] Recover {} from {}", path, backup));
        std::filesystem::rename(backup, path);
        SyncFolderOf(path);
    }
    if (!Exists(path)) return std::nullopt;
    // Read here rather than through AtomicFile::ReadAll, which logs a failure of its own: an
    // unreadable save file is reported by the one deserialize line of the caller.
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) {
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (!in.good() && !in.eof()) {
        throw std::runtime_error(fmt::format("cannot read the file: {}", std::strerror(errno)));
    }
    return bytes;
}

void SaveFileSequence::Write(const std::string& path, std::string_view bytes) {
    const std::string backup = BackupPath(path);
    const std::string temp = TemporaryPath(path);

    if (Exists(path)) {
        Checkpoint(SaveStep::MoveToBackup, path);
        if (Exists(backup)) std::filesystem::remove(backup);
        std::filesystem::rename(path, backup);
        SyncFolderOf(path);
    }

    Checkpoint(SaveStep::WriteTemporary, temp);
    if (!Engine::AtomicFile::WriteAll(temp, bytes)) {
        throw std::runtime_error("cannot write " + temp);
    }

    Checkpoint(SaveStep::MoveTemporary, temp);
    std::filesystem::rename(temp, path);
    SyncFolderOf(path);

    Checkpoint(SaveStep::DeleteBackup, backup);
    std::filesystem::remove(backup);
}

void SaveFileSequence::InjectFaultForTests(SaveStep step) { injectedFault = step; }

void SaveFileSequence::ClearFaultForTests() { injectedFault.reset(); }
