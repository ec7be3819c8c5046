/*
 * Holds the caption table for the gallery's pictures and answers lookups on it. Each entry ties a
 * picture's name to a section and a caption, and some add a kind where the default does not fit.
 * The table is a constant with internal linkage, so other code reaches it only through the full
 * view or the search by name, and both hand out references into the same storage instead of
 * copies. A caller takes the section from an entry it was given and turns it into a heading with
 * the switch below. Entries of one section stand together, in the same sequence as the switch's
 * cases.
 */
#include "tests/gallery/GalleryCaptions.h"

#include <array>

namespace Gallery {

namespace {

using S = Section;
using K = Kind;

// Every picture the gallery tests draw, in the order the player meets them within its section.
const std::array kPictures{
    Picture{"launcher-splash", S::Launcher, "The splash while the game scene loads behind it: the title, the bar half filled and the loading text."},
    Picture{"character-popup", S::Launcher, "A new player's character choice over the splash: the man and the woman."},

    Picture{"tutorial-hand", S::FirstPlay, "The first tutorial step: the hand under the first row's upgrade button, its caption \"Tap to unlock\" left of the x1 button."},
    Picture{"tutorial-tap-hint", S::FirstPlay, "The tap hint over the Health room with the Health tab shown: the tapping hand and its workout line."},
    Picture{"tutorial-hand-visit-living", S::FirstPlay, "The tutorial's Living step: the hand under the Living tab, its caption above the tab over the room."},
    Picture{"tutorial-hand-upgrade-boosters", S::FirstPlay, "The tutorial's boosters step: the hand under the last tab, its caption ending at the tab, inside the screen."},
    Picture{"tutorial-hand-upgrade-quicker", S::FirstPlay, "The tutorial's repeats step: the hand under the x1 button, its caption beside the button over the description bar."},
    Picture{"interface-skin-colour", S::FirstPlay, "The skin colour popup of a new player: the colours to choose from."},

    Picture{"interface-main-screen", S::MainPages, "The main screen as the game scene builds it: header, openers, the Health room and the expanded panel."},
    Picture{"main-header", S::MainPages, "The header following 1.23M of gold and the income line under it."},
    Picture{"main-health-page", S::MainPages, "The Health page with rows in every state: one level bought, an affordable row, locked rows and a far-locked row."},
    Picture{"main-repeats-x10", S::MainPages, "The Health page with the repeats button at x10: the first row's button buys and prices ten levels at once."},
    Picture{"main-repeats-x100", S::MainPages, "The Health page with the repeats button at x100: the first row's button buys and prices up to a hundred levels (x97, the rest up to its last level)."},
    Picture{"main-max-level-row", S::MainPages, "The Health page with its first generator at its last level (100/100): the row's button no longer sells a level."},
    Picture{"main-collapsed-panel", S::MainPages, "The panel collapsed to its tab row and the arrow that expands it again; the room gets the screen."},
    Picture{"main-locked-career", S::MainPages, "The Career tab still locked: its unlock panel with a price the player cannot pay yet."},
    Picture{"main-locked-career-affordable", S::MainPages, "The Career tab's unlock panel once its price can be paid: the button is live and the tab carries its dot."},
    Picture{"main-boosters-page", S::MainPages, "The boosters page: booster rows priced in gold with their progress."},
    Picture{"main-boosters-video-row", S::MainPages, "The boosters page with a booster one level short of its last: that level is won by a video, and the row says so."},
    Picture{"main-living-page", S::MainPages, "The Living page of a new player: the living room's furniture, bought, chosen and for sale."},
    Picture{"main-living-env-card", S::MainPages, "The Living page scrolled to its end: the card of a room still locked, with what opens it."},
    Picture{"main-living-switch", S::MainPages, "The Living page with a second room open: the switch beside the room's name."},
    Picture{"hud-offer-and-badge", S::MainPages, "The power-up column: an offer waiting to be taken and a running x4 badge with its ring and time."},
    Picture{"easy-money-character", S::MainPages, "The easy-money character in flight under the openers."},
    Picture{"flight-mid-air", S::MainPages, "Forty coins in mid-air on their way to the gold counter."},
    Picture{"tap-effect", S::MainPages, "A tap on the Health room: the tap's sparks where the finger landed."},
    Picture{"tooltip-right-edge", S::MainPages, "The tooltip at the screen's right edge: the bubble stays inside, its arrow still points at the spot."},
    Picture{"focus-overlay", S::MainPages, "The focus overlay leaving only the shop opener uncovered."},
    Picture{"device-phone", S::MainPages, "The main screen on the default phone profile (540 x 960)."},
    Picture{"device-notch", S::MainPages, "The main screen on the notch profile (540 x 1170): this Android build has no notch condition, so the header keeps its place and the notch strip stays off."},
    Picture{"device-long", S::MainPages, "The main screen on the long profile (500 x 1040, narrower than 1:2)."},
    Picture{"device-tablet", S::MainPages, "The main screen on the tablet profile (768 x 1024): the rows under the header move down, clear of its income line."},

    Picture{"popup-offline", S::Popups, "The offline earnings popup: the amount earned while away, the video that doubles it and the plain collect."},
    Picture{"popup-congratulations", S::Popups, "An aspect room's congratulations on a new visual level, with the room's picture and the reward."},
    Picture{"fireworks-congratulations", S::Popups, "The congratulations' fireworks: their sparks bursting over the popup."},
    Picture{"popup-easy-money", S::Popups, "The easy-money popup: the bonus the character brought and the video that raises it."},
    Picture{"popup-reward-gold", S::Popups, "A gold reward before it is collected."},
    Picture{"popup-reward-diamonds", S::Popups, "A diamond reward before it is collected."},
    Picture{"popup-reward-money-boost", S::Popups, "A money-boost reward: its factor x2 and its duration 30:00."},
    Picture{"flight-under-next-popup", S::Popups, "A gold reward closed as the offline popup opens: its coins fly on under the new popup's dim, none over it."},
    Picture{"wheel-idle", S::Popups, "The prize wheel at rest with a free spin: six slices with icon and value, the hub and the pointer."},
    Picture{"wheel-turning", S::Popups, "The prize wheel mid-turn: the disc turned whole, its values turned with it."},
    Picture{"wheel-prize-reward", S::Popups, "The turn over: the prize the pointer stopped on, in its reward popup."},
    Picture{"wheel-prize", S::Popups, "The wheel after its prize was collected: the disc still stopped with the pointer on the slice won, the prize flying under it."},
    Picture{"wheel-no-spins", S::Popups, "The prize wheel without spins: the time to the next free spin and the video spin."},
    Picture{"popup-quit", S::Popups, "The back key's quit question on the dimmed popup layer."},
    Picture{"popup-top-over-main", S::Popups, "A VIP-layer popup drawn over a popup of the main layer."},
    Picture{"interface-shop-products", S::Popups, "The shop's Products page: diamond piles, the starter pack, gold and time travel with their prices."},
    Picture{"interface-shop-boost", S::Popups, "The shop's Boost page: the boosts and their diamond prices."},
    Picture{"interface-shop-customize", S::Popups, "The shop's Customize page: clothes and accessories for diamonds."},
    Picture{"interface-settings", S::Popups, "The settings popup: music, sound and vibration switches and the links."},
    Picture{"interface-game-info", S::Popups, "The game information: version, year, play time, videos watched and the mode toggles."},
    Picture{"interface-game-info-purchases", S::Popups, "The game information of a player who bought: the purchases text and the chosen mode chips."},
    Picture{"interface-rating", S::Popups, "The rating popup: the stars to give."},
    Picture{"interface-rating-thank-you", S::Popups, "The rating popup's thank-you view after a rating."},
    Picture{"interface-starter-pack", S::Popups, "The starter pack offer with its contents and price."},
    Picture{"interface-special-offer", S::Popups, "The special offer just opened with no offer running: its timer at 00:00, the close control not there yet."},
    Picture{"interface-special-offer-running", S::Popups, "A running special offer two seconds after it opened: its time left (a full day; the test's clock stands still), the price and the close control."},
    Picture{"interface-world-requirements", S::Popups, "The other world's requirements: what must be reached before the switch opens."},
    Picture{"interface-vip-offer", S::Popups, "The VIP offer: its benefits and the Subscribe button with price and period."},
    Picture{"interface-vip-rewards", S::Popups, "The VIP rewards opened with nothing due: all claimed, come back tomorrow."},
    Picture{"interface-vip-weekly-claim", S::Popups, "A new subscriber's rewards with both due: the weekly style to claim first."},
    Picture{"interface-vip-daily-claim", S::Popups, "The same rewards after the weekly claim: the daily diamonds and gold to claim."},
    Picture{"advert-countdown", S::Popups, "An advert while its countdown runs.", K::StandIn},
    Picture{"advert-close", S::Popups, "An advert once its close button is there.", K::StandIn},
    Picture{"alert-no-ads", S::Popups, "The alert shown when no video is available.", K::StandIn},
    Picture{"purchase-sheet", S::Popups, "The store's purchase confirmation sheet over the game.", K::StandIn},

    Picture{"room-man-health-room", S::ManWorld, "The man's Health room through its camera: the first two stage pads lit and a number on its way up."},
    Picture{"room-man-career-room", S::ManWorld, "The man's Career room through its camera."},
    Picture{"room-man-social-room", S::ManWorld, "The man's Social room through its camera."},
    Picture{"room-man-living-room", S::ManWorld, "The man's living room through its camera."},
    Picture{"avatar-man-default", S::ManWorld, "The man in his Career room as a new player sees him: default clothes and the first hair."},
    Picture{"avatar-man-bought", S::ManWorld, "The man in a bought look: another skin, a bought suit, a hair style and sunglasses."},
    Picture{"environment-man-career-level-0", S::ManWorld, "The man's Career room at visual level 0: the empty stage."},
    Picture{"environment-man-career-level-1", S::ManWorld, "The man's Career room at visual level 1: the first stage and its walkers."},
    Picture{"environment-man-career-level-2", S::ManWorld, "The man's Career room at visual level 2: the second stage and its walkers."},
    Picture{"stage-man-kitchen", S::ManWorld, "The man's Health stage 1, the kitchen, playing."},
    Picture{"stage-man-park", S::ManWorld, "The man's Health stage 2, the park, with the dog."},
    Picture{"stage-man-beach", S::ManWorld, "The man's Health stage 3, the beach, with the girlfriend and a guest."},
    Picture{"stage-man-home-office", S::ManWorld, "The man's Career stage 1, the home office."},
    Picture{"stage-man-shoe-factory", S::ManWorld, "The man's Career stage 2, the shoe factory."},
    Picture{"stage-man-office", S::ManWorld, "The man's Career stage 3, the office."},
    Picture{"stage-man-ceo-office", S::ManWorld, "The man's Career stage 4, the CEO's office."},
    Picture{"stage-man-seaside", S::ManWorld, "The man's Social stage 1, the seaside."},
    Picture{"stage-man-charity", S::ManWorld, "The man's Social stage 2, the charity evening, with the money man."},
    Picture{"stage-man-yacht", S::ManWorld, "The man's Social stage 3, the yacht, with its waitress."},
    Picture{"stage-man-villa", S::ManWorld, "The man's villa, a living environment: the man reading and his dog."},
    Picture{"stage-man-living-room", S::ManWorld, "The man's living room stage with its furniture."},
    Picture{"environment-living-default-sofa", S::ManWorld, "The man's living room with the stand-in of its default sofa."},
    Picture{"environment-living-chosen-sofa", S::ManWorld, "The same living room with a chosen sofa in its place."},
    Picture{"environment-bubble", S::ManWorld, "The man's Career room at visual level 1: a speech bubble over a talking actor."},

    Picture{"room-woman-health-room", S::WomanWorld, "The woman's Health room through its camera: the first two stage pads lit and a number on its way up."},
    Picture{"room-woman-career-room", S::WomanWorld, "The woman's Career room through its camera."},
    Picture{"room-woman-social-room", S::WomanWorld, "The woman's Social room through its camera."},
    Picture{"room-woman-living-room", S::WomanWorld, "The woman's living room through its camera."},
    Picture{"avatar-woman-default", S::WomanWorld, "The woman in her Career room as a new player sees her: default clothes and the first hair."},
    Picture{"avatar-woman-bought", S::WomanWorld, "The woman in a bought look: another skin, bought clothes, a hair style and sunglasses."},
    Picture{"environment-woman-career-level-0", S::WomanWorld, "The woman's Career room at visual level 0: the empty stage."},
    Picture{"environment-woman-career-level-1", S::WomanWorld, "The woman's Career room at visual level 1: the first stage and its walkers."},
    Picture{"environment-woman-career-level-2", S::WomanWorld, "The woman's Career room at visual level 2: the second stage and its walkers."},
    Picture{"stage-woman-cooking", S::WomanWorld, "The woman's Health stage 1, cooking."},
    Picture{"stage-woman-yoga", S::WomanWorld, "The woman's Health stage 2, yoga."},
    Picture{"stage-woman-spa", S::WomanWorld, "The woman's Health stage 3, the spa."},
    Picture{"stage-woman-pool", S::WomanWorld, "The woman's Health stage 4, the pool."},
    Picture{"stage-woman-study", S::WomanWorld, "The woman's Career stage 1, the study."},
    Picture{"stage-woman-supermarket", S::WomanWorld, "The woman's Career stage 2, the supermarket, with its shelf worker."},
    Picture{"stage-woman-jewellery", S::WomanWorld, "The woman's Career stage 3, the jewellery."},
    Picture{"stage-woman-fashion-store", S::WomanWorld, "The woman's Career stage 4, the fashion store."},
    Picture{"stage-woman-designer", S::WomanWorld, "The woman's Career stage 5, the designer's studio."},
    Picture{"stage-woman-fashion-manager", S::WomanWorld, "The woman's Career stage 6, the fashion manager's floor."},
    Picture{"stage-woman-high-tech", S::WomanWorld, "The woman's Career stage 7, the high-tech office."},
    Picture{"stage-woman-fashion-ceo", S::WomanWorld, "The woman's Career stage 8, the fashion CEO's office."},
    Picture{"stage-woman-ceo", S::WomanWorld, "The woman's Career stage 9, the CEO."},
    Picture{"stage-woman-make-up", S::WomanWorld, "The woman's Social stage 1, the make-up table."},
    Picture{"stage-woman-beach-walk", S::WomanWorld, "The woman's Social stage 2, the beach walk."},
    Picture{"stage-woman-bar", S::WomanWorld, "The woman's Social stage 3, the bar."},
    Picture{"stage-woman-shopping", S::WomanWorld, "The woman's Social stage 4, shopping."},
    Picture{"stage-woman-red-carpet", S::WomanWorld, "The woman's Social stage 5, the red carpet."},
    Picture{"stage-woman-living-room", S::WomanWorld, "The woman's living room stage with a bubble over her."},
    Picture{"stage-woman-penthouse", S::WomanWorld, "The woman's penthouse living stage with its furniture and a bubble."},

    Picture{"developer-cheat-panel", S::DeveloperTools, "The cheat panel opened by five quick taps in the header's corner, after it granted gold."},
    Picture{"developer-quality-panel", S::DeveloperTools, "The developer canvas's quality panel: a row per setting."},

    Picture{"ui-widgets", S::TestViews, "Every widget kind on a test canvas: panels, fills, aligned and rich texts, icons, toggles, a slider, a masked list, a half-alpha group.", K::TestView},
    Picture{"widget-sampler", S::TestViews, "The game's small widgets side by side on a test canvas.", K::TestView},
    Picture{"emoji-bubbles", S::TestViews, "Every emoji of every category the bubbles use, one cell each.", K::TestView},
    Picture{"scene-side-view", S::TestViews, "The scene pass on a test room seen from the side: meshes, a sprite, scene text, particles, a render texture and a UI bar.", K::TestView},
};

}  // namespace

const char* SectionHeading(Section section) {
    // The switch has no default on purpose of coverage: compilers that warn about unhandled
    // enumerators can then point here when a section is added. A default label would silence that
    // warning and let a new section go out without a heading. Each case returns directly, so no
    // break is needed and no case runs into the next.
    switch (section) {
        // Covers the splash and the character choice. The latter is a popup by its name, but its
        // entry is filed here and not under Popups, because the table follows the order in which a
        // player meets the screens.
        case Section::Launcher: return "Launcher";
        // The tutorial steps and the skin colour choice. That choice is a popup as well, and is
        // likewise kept out of the Popups section by its entry's own section value.
        case Section::FirstPlay: return "First play";
        // Besides the pages themselves this takes in the header, the overlays and effects drawn
        // over the main screen, and the same screen on each device profile. Of the two coin
        // flights, flight-mid-air belongs here while flight-under-next-popup is filed under
        // Popups.
        case Section::MainPages: return "Main pages";
        case Section::Popups: return "Popups";
        // This heading and the next share their opening words, so the part after the colon is what
        // tells the two worlds apart. Some entries filed here do not say "man" in their names,
        // such as environment-living-default-sofa and environment-bubble; sorting pictures by name
        // instead of by section would misplace them.
        case Section::ManWorld: return "Rooms and stages: the man's world";
        // Mirrors the man's section: rooms first, then the avatar looks, the Career visual levels
        // and the stages. A picture taken in both worlds has one entry in each, with the world as
        // part of its name, as in room-man-career-room and room-woman-career-room, which keeps the
        // names distinct for the search below.
        case Section::WomanWorld: return "Rooms and stages: the woman's world";
        case Section::DeveloperTools: return "Developer tools";
        // Every entry in this section also carries the test-view kind, and no entry elsewhere
        // does. Section and kind are separate fields that nothing here checks against each other,
        // so a new test view needs both set.
        case Section::TestViews: return "Test views";
    }
    // Reached only when the value matches none of the cases, for example an integer cast to the
    // enumeration or a new enumerator without a case. It gives the caller a valid pointer, not
    // null, so the result can be streamed or turned into a string without a check. Without this
    // line control would run off the end of a function that returns a value, which is undefined
    // behaviour.
    return "";
}

// Gives a read-only view of the whole table in its written order, which is the display order, so a
// caller that groups by section can walk it once and start a new group whenever the section
// changes. The span owns nothing and copies nothing; it stays valid because the array lives as
// long as the program. Its length comes from the array, whose size is deduced from the entries, so
// adding a picture needs no count to be updated.
std::span<const Picture> Pictures() { return kPictures; }

// Finds the entry for a picture by its bare name, without folder or extension: "main-header" is
// found, "main-header.png" is not. The returned pointer refers to the table's own entry, so it
// stays valid for the whole run and the caller does not own it. The search is linear, which suits
// a table of this size.
const Picture* FindPicture(std::string_view name) {
    // The loop variable has to be a reference. With a copy, the address returned below would point
    // at a local that is gone once the function returns.
    for (const Picture& picture : kPictures) {
        // Compares the characters of the whole name, with case, so a prefix is no match: a search
        // for "wheel-prize" passes over "wheel-prize-reward", which stands earlier in the table,
        // and stops at the right entry. The first match wins; if a name were entered twice, the
        // second entry would still appear in the full view but could never be found here.
        if (picture.name == name) return &picture;
    }
    // No entry has this name, as happens for a picture drawn by a new test before its caption is
    // added. Callers must check for null before they read the section or the caption.
    return nullptr;
}

}  // namespace Gallery
