#pragma once
// The screenshot gallery's fixture: a UI scene drawn by the desktop back end with SDL's software
// renderer into a surface (no window, no display), written as build/gallery/<name>.png, and an
// index.html beside the pictures that lists every one of them by name.
//
//   TEST_F(GalleryTest, MainScreen) {
//       auto* canvas = MakeReferenceCanvas("Main");
//       ... build the screen ...
//       auto& shot = Shoot("main-screen");
//       EXPECT_TRUE(SameColor(shot.PixelAt(10, 10), kBackground));
//   }
//
// The screen is the window's default portrait phone, 540 x 960; canvases made with
// MakeReferenceCanvas are authored at 1080 x 1920 and drawn at half size. Pixel coordinates of
// the shot are SDL's: origin at the top-left.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop/Backend.h"
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"
#include "tests/support/UIFixture.h"

namespace Gallery {

inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;

class GalleryFixture : public TestSupport::UIFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A screen-space canvas authored at 1080 x 1920, matching width.
    Engine::UI::Canvas* MakeReferenceCanvas(const std::string& name, int sortingOrder = 0);
    // Steps a frame (layout and draw list), draws it and writes the picture and the index.
    Engine::Desktop::OffscreenTarget& Shoot(const std::string& name);

    // The SDL rectangle of an element on the shot (screen pixels, top-left origin).
    static SDL_Rect ShotRect(const Engine::Component* element);
    // Pixels in `rect` of the shot that differ from `background` by more than a little.
    int InkPixels(const SDL_Rect& rect, SDL_Color background) const;

    std::unique_ptr<Engine::Desktop::OffscreenTarget> shot_;
};

// A white rounded rectangle of `size` pixels with corners of `radius` (anti-aliased), registered
// as a sliced sprite under `name` with its corners as the border.
void RegisterRoundedPanel(const std::string& name, int size = 64, int radius = 24);

bool SameColor(SDL_Color a, SDL_Color b, int tolerance = 6);

// The contrast ratio of two opaque colours (1 to 21).
double ContrastRatio(SDL_Color a, SDL_Color b);
// What makes a drawn screen hard to read or to use, one line each: a text under 34 px at the
// 1080 x 1920 reference, a text wider than its rectangle or with more lines than it holds, a text
// whose contrast over its backdrop is under 4.5:1 (3:1 when large: 56 px, or 44 px bold), and two
// interactive elements a tap reaches that overlap. Every Shoot checks its picture with it.
std::vector<std::string> ReadabilityProblems(const Engine::Desktop::OffscreenTarget& shot);
SDL_Color Sdl(const Engine::Color& color);
std::string Describe(SDL_Color c);

// The folder the pictures go to, and the index listing them (rewritten from the folder's
// pictures, so every test adds itself and the page always shows them all).
std::filesystem::path Folder();
void WriteIndex();
// The play scripts' storyboards (gallery/play/<script>/steps.tsv, written by the game's script
// player): each script's pictures in play order with the steps that led to each under it.
void WriteStoryboards(std::ostream& out);

}  // namespace Gallery
