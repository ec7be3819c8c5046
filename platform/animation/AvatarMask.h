#pragma once
// AvatarMask: a data asset listing transform paths (relative to an animated root, "a/b") with an
// active flag each, for code that samples or copies only part of a body.
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace Engine::Animation {

class AvatarMask : public Asset {
public:
    struct Element {
        std::string path;
        bool active = true;
    };

    std::vector<Element> transforms;

    int transformCount() const { return static_cast<int>(transforms.size()); }
    const std::string& GetTransformPath(int index) const { return transforms.at(static_cast<std::size_t>(index)).path; }
    bool GetTransformActive(int index) const { return transforms.at(static_cast<std::size_t>(index)).active; }
    void AddTransformPath(std::string path, bool active = true) { transforms.push_back({std::move(path), active}); }
};

}  // namespace Engine::Animation
