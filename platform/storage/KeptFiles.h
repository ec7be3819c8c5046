#pragma once
// The files the game keeps between runs besides the save files (the preference store, the planned
// notifications, the purchase receipts, the analytics records) report here whether their last write
// reached the disk, so that the app's last line and exit status can say what was not saved.
//
// A failed write is logged by its writer as usual and noted with NotWritten; a later successful
// write of the same file (Written) takes it off the list again: the list holds the files whose last
// write failed. Thread-safe (analytics records may come from SDK threads).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/GlobalState.h"

namespace Engine {

class KeptFiles {
public:
    KeptFiles() = delete;

    static void Written(const std::filesystem::path& file);
    static void NotWritten(const std::filesystem::path& file);
    // Sorted paths.
    static std::vector<std::string> NotWrittenPaths();

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine
