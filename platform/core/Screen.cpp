#include "platform/core/Screen.h"

#include <stdexcept>

namespace Engine {

namespace {
int screenWidth = 1080;
int screenHeight = 1920;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("Screen::SetResolution: sizes must be positive");
    screenWidth = width;
    screenHeight = height;
}

void Screen::ResetForTests() {
    screenWidth = 1080;
    screenHeight = 1920;
}

}  // namespace Engine
