#pragma once
// MediaRef: a sprite, material, clip, template or other media item named by a data asset.
//
// Data assets only name their media: the content holds the item's name as a text (or null for
// none), and the module that owns that kind of media looks the name up when it draws or plays
// it. Keeping the name (rather than a loaded handle) lets assets be read without any renderer or
// mixer present, as in the headless runner and in tests.
#include <string>

namespace Engine {

struct MediaRef {
    std::string name;

    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const MediaRef&) const = default;
    const std::string& ToString() const { return name; }
};

}  // namespace Engine
