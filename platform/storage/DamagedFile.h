#pragma once
// A damaged file that the game keeps (a save file, the preference store) is never left where the
// next write would replace it: it is renamed to "<file>.damaged-<UTC time>" ("20240101T120000Z",
// the device clock; "-2", "-3"... when that name is taken), so that a person can still look at it.
// Of these copies the KeptCopies newest of each file stay; older ones are deleted.
#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

class DamagedFile {
public:
    static constexpr std::size_t KeptCopies = 3;

    DamagedFile() = delete;

    // The new name. Throws std::system_error (its message names both paths) when the rename fails.
    static std::filesystem::path SetAside(const std::filesystem::path& file);
};

}  // namespace Engine
