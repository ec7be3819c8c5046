#pragma once
// The gallery index's table: for every picture the gallery tests draw, the part of the player's
// flow it belongs to and a caption saying what state it shows; pictures of views built only for
// the test, and of stand-ins for services the phone would draw itself (adverts, the store's
// sheet), are marked as such. Shoot fails a picture that has no row here, so the page never
// shows one unexplained.
#include <span>
#include <string_view>

namespace Gallery {

// In the order the page shows them.
enum class Section { Launcher, FirstPlay, MainPages, Popups, ManWorld, WomanWorld, DeveloperTools, TestViews };
enum class Kind { Game, TestView, StandIn };

struct Picture {
    std::string_view name;
    Section section;
    std::string_view caption;
    Kind kind = Kind::Game;
};

const char* SectionHeading(Section section);
// Every row, in page order within each section.
std::span<const Picture> Pictures();
const Picture* FindPicture(std::string_view name);

}  // namespace Gallery
