#pragma once
// LivingItemGroup: the furniture groups of the living room. Within one environment only one item
// of a group is shown at a time; None groups nothing. The values are stored in content, so they
// never change.
#include <cstdint>

#include "platform/runtime/EnumInfo.h"

enum class LivingItemGroup : std::int32_t {
    None = 0,
    Sofa = 10,
    Table = 20,
    Chairs = 30,
    TV = 40,
    TVCase = 41,
    Bookshelf = 50,
    Dresser = 60,
    Floor = 70,
    Matt = 71,
    Window = 80,
    Wall = 90,
    GameConsole = 100,
    Speaker = 110,
    Art = 120,
    Piano = 130,
    Violin = 131,
    Display = 140,
    LongChair = 150,
    Room = 160,
    Pictures = 170,
    Roomba = 180,
    Trees = 190,
    Telescope = 200,
};
ENGINE_DESCRIBE_ENUM(LivingItemGroup, None, Sofa, Table, Chairs, TV, TVCase, Bookshelf, Dresser, Floor, Matt, Window,
                     Wall, GameConsole, Speaker, Art, Piano, Violin, Display, LongChair, Room, Pictures, Roomba, Trees,
                     Telescope)
