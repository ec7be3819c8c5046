#pragma once
// RegistrationScan: the ENGINE_REFLECT blocks of a source tree, checked against what the
// registration functions registered.
//
// Blocks() reads every .cpp and .h below the given folders of `root` and lists the type of each
// block, in file order: blocks written out, and blocks that a helper macro of the file writes
// (its #define holds the block, each later use of the macro names the type). Comments are not
// read. Unregistered() gives one line per block whose type, spelled as in the block, is not among
// `registered` (the spellings of ENGINE_REGISTER), naming the file and the type. Spellings are
// compared without white space and without a leading "::".
#include <filesystem>
#include <string>
#include <vector>

namespace RegistrationScan {

struct Block {
    std::string file;  // relative to the root
    std::string type;
};

std::vector<Block> Blocks(const std::filesystem::path& root, const std::vector<std::string>& folders);
std::string Normalised(std::string spelling);
std::vector<std::string> Unregistered(const std::vector<Block>& blocks, const std::vector<std::string>& registered);

}  // namespace RegistrationScan
