// The bubbles' emoji: every picture of every category the shipped emoji sets name is drawn in
// colour by the desktop back end, one cell per picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/Image.h"
#include "tests/gallery/Gallery.h"

namespace {

class EmojiGalleryTest : public Gallery::GalleryFixture {};

TEST_F(EmojiGalleryTest, EveryCategoryShowsItsEmojiInColour) {
    std::ifstream in(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources" / "EmojiManager.json");
    ASSERT_TRUE(in) << "the shipped emoji sets";
    const nlohmann::json sets = nlohmann::json::parse(in).at("fields");
    std::vector<std::string> names;
    for (const auto& [category, moods] : sets.items()) {
        for (const char* mood : {"positive", "negative"}) {
            for (const auto& picture : moods.at(mood)) names.push_back(category + "/" + mood + "/" + picture.get<std::string>());
        }
    }
    ASSERT_EQ(sets.size(), 22u);
    auto* canvas = MakeReferenceCanvas("Emoji");
    const int columns = 10;
    const float cell = 1080.0f / static_cast<float>(columns);
    std::vector<Engine::UI::Image*> images;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string sprite = name.substr(name.rfind('/') + 1);
        EXPECT_TRUE(sprite.starts_with("emoji:")) << name << " is a colour emoji";
        const float x = -540.0f + cell * (static_cast<float>(i % columns) + 0.5f);
        const float y = 900.0f - cell * (static_cast<float>(i / columns) + 0.5f);
        auto* image = MakeElement<Engine::UI::Image>(name, canvas, {cell * 0.8f, cell * 0.8f}, {x, y});
        image->SetSprite(sprite);
        images.push_back(image);
    }
    auto& shot = Shoot("emoji-bubbles");
    for (std::size_t i = 0; i < images.size(); ++i) {
        const SDL_Rect box = ShotRect(images[i]);
        // Drawn (a missing glyph leaves the black backdrop) and in colour (a few pixels whose
        // channels differ well, where a monochrome glyph would be grey throughout).
        int ink = 0, coloured = 0;
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
                const SDL_Color c = shot.PixelAt(x, y);
                if (c.r + c.g + c.b > 60) ++ink;
                if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60) ++coloured;
            }
        }
        EXPECT_GT(ink, box.w * box.h / 7) << names[i] << " is drawn";
        EXPECT_GT(coloured, box.w * box.h / 200) << names[i] << " is drawn in colour";
    }
}

}  // namespace
