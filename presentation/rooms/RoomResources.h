#pragma once
// RoomResources: the per-world asset of the rooms' environment and generator-visual templates.
// The world only hands it out (World::RoomResources); the rooms read it.
#include "platform/assets/Asset.h"

class RoomResources : public Engine::Asset {
public:
    RoomResources();
    ~RoomResources() override;
};
