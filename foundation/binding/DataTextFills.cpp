/*
 * Keeps one process-wide table from a type to the function that formats its values.
 */
#include "foundation/binding/DataTextFills.h"

#include <unordered_map>

namespace {
// The map is built on first use, so a registration from another file's static initialiser finds it
// constructed.
std::unordered_map<std::type_index, DataTextFills::Fill>& Fills() {
    static std::unordered_map<std::type_index, DataTextFills::Fill> fills;
    return fills;
}
}  // namespace

bool DataTextFills::Register(std::type_index type, Fill fill) {
    Fills()[type] = fill;
    return true;
}

DataTextFills::Fill DataTextFills::Find(std::type_index type) {
    const auto found = Fills().find(type);
    return found == Fills().end() ? nullptr : found->second;
}
