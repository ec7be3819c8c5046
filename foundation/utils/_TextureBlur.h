#pragma once
// _TextureBlur: an in-place box blur of 8-bit pixels.
//
// - Blur(pixels, width, height, blurSize, horizontal) is one pass: row by row (or column by
//   column) each pixel becomes the average of the pixels from blurSize before to blurSize after it
//   within its row (column). The pass reads the buffer it writes, so pixels already blurred in
//   this pass feed the later ones. Channels are averaged as integers, the quotient truncated.
//   A blurSize of 0 or less changes nothing. The buffer holds width x height pixels row by row
//   (std::invalid_argument for negative sizes or a smaller buffer).
// - FastBlur(texture, radius, iterations) runs iterations rounds of a horizontal then a vertical
//   pass over the texture's raw pixels and uploads the texture once.
#include <span>

#include "platform/core/Texture.h"
#include "platform/math/Color.h"

namespace Tolvane {

struct _TextureBlur {
    static void FastBlur(Engine::Texture2D& texture, int radius, int iterations);
    static void Blur(std::span<Engine::Color32> pixels, int width, int height, int blurSize, bool horizontal);
};

}  // namespace Tolvane
