#include "tests/gallery/Gallery.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace Gallery {

void GalleryFixture::SetUp() {
    UIFixture::SetUp();
    Engine::Screen::SetResolution(kWidth, kHeight);
    Engine::Desktop::Backend::Install();
}

void GalleryFixture::TearDown() {
    shot_.reset();
    Engine::Desktop::Backend::Uninstall();
    UIFixture::TearDown();
}

Engine::UI::Canvas* GalleryFixture::MakeReferenceCanvas(const std::string& name, int sortingOrder) {
    auto* canvas = MakeCanvas(name, sortingOrder, {1080.0f, 1920.0f});
    canvas->SetMatchWidthOrHeight(0.0f);
    return canvas;
}

Engine::Desktop::OffscreenTarget& GalleryFixture::Shoot(const std::string& name) {
    Frame();
    shot_ = std::make_unique<Engine::Desktop::OffscreenTarget>(Engine::Screen::width(), Engine::Screen::height());
    Engine::Desktop::Backend::DrawFrame(shot_->painter());
    std::filesystem::create_directories(Folder());
    shot_->SavePng(Folder() / (name + ".png"));
    WriteIndex();
    return *shot_;
}

SDL_Rect GalleryFixture::ShotRect(const Engine::Component* element) {
    auto* rt = dynamic_cast<Engine::UI::RectTransform*>(element->transform());
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    const int height = Engine::Screen::height();
    return SDL_Rect{static_cast<int>(std::lround(x0)), height - static_cast<int>(std::lround(y1)),
                    static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
}

int GalleryFixture::InkPixels(const SDL_Rect& rect, SDL_Color background) const {
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            if (!SameColor(shot_->PixelAt(x, y), background, 24)) ++count;
        }
    }
    return count;
}

void RegisterRoundedPanel(const std::string& name, int size, int radius) {
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded corner's circle, for a one-pixel soft edge.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float outside = std::sqrt(dx * dx + dy * dy) - static_cast<float>(radius);
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            texture->SetPixel(x, y, Engine::Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(coverage * 255.0f))));
        }
    }
    texture->Apply();
    const auto border = static_cast<float>(radius);
    Engine::UI::Sprite::Register(
        name, Engine::UI::Sprite::Create(texture, Engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                                         {0.5f, 0.5f}, 100.0f, Engine::Vector4(border, border, border, border)));
}

bool SameColor(SDL_Color a, SDL_Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

SDL_Color Sdl(const Engine::Color& color) { return Engine::Desktop::ToSdlColor(color); }

std::string Describe(SDL_Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " + std::to_string(c.a) + ")";
}

std::filesystem::path Folder() { return std::filesystem::path(IDLE_BINARY_DIR) / "gallery"; }

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

void WriteStoryboards(std::ostream& out) {
    const std::filesystem::path play = Folder() / "play";
    std::error_code error;
    if (!std::filesystem::is_directory(play, error)) return;
    std::set<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(play, error)) {
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "steps.tsv")) scripts.insert(entry.path().filename().string());
    }
    if (scripts.empty()) return;
    out << "<h1>Play storyboards</h1>\n<p><a href=\"play/index.html\">play/index.html</a> is written after every play run.</p>\n";
    for (const std::string& script : scripts) {
        out << "<h2>" << Escaped(script) << "</h2>\n<div>";
        std::ifstream steps(play / script / "steps.tsv");
        // One line a picture, in play order: the file, a tab, the steps that led to it ("a | b").
        for (std::string line; std::getline(steps, line);) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            const std::string picture = "play/" + script + "/" + line.substr(0, tab);
            std::string caption = Escaped(line.substr(tab + 1));
            for (std::size_t at = caption.find(" | "); at != std::string::npos; at = caption.find(" | ", at + 4)) {
                caption.replace(at, 3, "<br>");
            }
            out << "<figure><a href=\"" << Escaped(picture) << "\"><img src=\"" << Escaped(picture) << "\" alt=\""
                << Escaped(line.substr(0, tab)) << "\"></a><figcaption><b>" << Escaped(line.substr(0, tab)) << "</b><br>" << caption
                << "</figcaption></figure>\n";
        }
        out << "</div>\n";
    }
}

void WriteIndex() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        if (entry.path().extension() == ".png") names.insert(entry.path().stem().string());
    }
    const std::filesystem::path index = Folder() / "index.html";
    const std::filesystem::path temp = Folder() / ("index.html." + std::to_string(::getpid()));
    {
        std::ofstream out(temp);
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Idle Life screens</title>\n"
               "<style>body{font-family:sans-serif;background:#222;color:#eee}"
               "figure{display:inline-block;margin:12px;vertical-align:top}"
               "img{width:270px;border:1px solid #555}figcaption{text-align:center;font-size:13px;max-width:270px}</style></head>\n"
               "<body><h1>Idle Life screens</h1>\n";
        for (const std::string& name : names) {
            out << "<figure><a href=\"" << name << ".png\"><img src=\"" << name << ".png\" alt=\"" << name
                << "\"></a><figcaption>" << name << "</figcaption></figure>\n";
        }
        WriteStoryboards(out);
        out << "</body></html>\n";
    }
    // Tests run in parallel: each writes a whole page and renames it into place.
    std::filesystem::rename(temp, index);
}

}  // namespace Gallery
