#pragma once
// SceneNames: the names that the built scenes and the game's code use to reach things at run
// time, resolved as the game resolves them, so that a broken name is found before a player meets
// a button that does nothing or an empty picture.
//
// Scene() walks every component of the loaded scenes (inactive ones too) and gives one line per
// name that does not resolve, starting with the object's path:
// - the bound handlers of every scene event (SceneEvent::Handlers: the method or property the
//   event would call, with what a call would report);
// - every data binder: its provider, each target's path of member names walked from the
//   provider's data type, the target member on the target object, and the converter's result
//   against the type the member takes; and the members that formatters, locale tokens,
//   localisable texts, parameter binders and switchers write (against the type they write, where
//   the wiring fixes it);
// - the events of the clips every animator plays: a clip-event receiver of that name takes a
//   component of the animator's object;
// - the sprites of UI images (a registered sprite, "icon:" a glyph of the icon font, "art:" a
//   picture of resources/Art, "emoji:" a character) and of sprite renderers ("art:" pictures),
//   and the glyph of a glyph sprite;
// - the fonts of UI texts and of the font replacers (the fonts the desktop back end draws).
// PopupRequests() checks each popup class that the sources ask a popup controller for
// (Show<T>, ShowUnlessOpen<T>): the class is registered and a controller of a scene the game
// builds has a popup registered for exactly that class.
// Files() checks the names inside the shipped resources: the clip of every animator state (a
// resource file whose class is an animation clip) and every "icon:" and "art:" text.
//
// `Names` holds the lookups, so that a fixture can break one name on purpose.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/content/ReferenceCheck.h"

namespace SceneNames {

struct Names {
    ReferenceCheck::KnownClass known = ReferenceCheck::Registered;
    // "art:<name>": true when the picture <name> exists.
    std::function<bool(std::string_view name)> picture;
    // "icon:<name>": true when the icon font has the glyph.
    std::function<bool(std::string_view name)> icon;
    // A font name of a text.
    std::function<bool(std::string_view name)> font;
};

// The lookups of the shipped game: pictures below `resources`/Art, the icon table, the fonts
// the desktop back end draws.
Names Shipped(const std::filesystem::path& resources);

std::vector<std::string> Scene(const Names& names);

// The scene-event members Scene() reads, as (header, member name), and those the headers below
// `root`/`folder` declare (members of a SceneEvent type, of an alias of one or of a class derived
// from one, also inside std::optional), so that a new event cannot go unchecked.
std::vector<std::pair<std::string, std::string>> CheckedEventMembers();
std::vector<std::pair<std::string, std::string>> DeclaredEventMembers(const std::filesystem::path& root,
                                                                      const std::vector<std::string>& folders);

// One request for a popup by class, found in the sources.
struct PopupRequest {
    std::string where;  // "ui/popups/Foo.cpp:12"
    std::string type;   // the class as written, e.g. "SpinPopup"
};
// The Show<T> and ShowUnlessOpen<T> requests of the sources below `root`/`folder` (template
// parameters left out), in file and line order.
std::vector<PopupRequest> PopupRequests(const std::filesystem::path& root, const std::vector<std::string>& folders);
// The classes (full names) that the popup controllers of the loaded scenes hold a popup for.
std::vector<std::string> HeldPopups();
// The requests whose class is not registered or is in none of `held` (gathered over the scenes
// the game builds: the launcher's layer and the game scene's).
std::vector<std::string> Popups(const std::vector<PopupRequest>& requests, const std::vector<std::string>& held,
                                const Names& names);

std::vector<std::string> Files(const std::filesystem::path& resources, const Names& names);

}  // namespace SceneNames
