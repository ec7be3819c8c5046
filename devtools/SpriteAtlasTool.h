#pragma once
// SpriteAtlasTool: the settings of an editor-only atlas packing tool; the game never reads it.
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

class SpriteAtlasTool : public Engine::Asset {
public:
    std::vector<std::string> folders;
    std::string outputFolder;
};
