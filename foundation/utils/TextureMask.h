#pragma once
// TextureMask: a paintable mask over a texture it owns. Each pixel has a mask amount in [0, 1];
// a masked pixel shows MaskedColor with its red and alpha scaled by the amount, an unmasked one the
// clear colour.
//
// - Both constructors create a width x height RGBA texture and clear it (Reset). Sizes must be
//   positive and l must be w * h (std::invalid_argument otherwise).
// - maskedRatio: 0 for an empty mask, 1 when every pixel was masked for free, else the masked share
//   of the pixels not masked for free, clamped to [0, 1]. fullMaskedRatio: 1 for a threshold of 0,
//   else maskedRatio / threshold clamped. fullyMasked: maskedRatio >= threshold.
// - Mask(pixels, i, m, op) writes pixel i of the given buffer (the texture's, as Modify hands it
//   out) and the amount: Set m, Shift old + m, Max, Min; clamped to [0, 1]. SetFreeMasked(i)
//   sets the amount to 1 and counts the rise as free.
// - An index outside the mask (or the buffer) throws std::out_of_range instead of touching
//   memory outside the arrays; GetIndex tells whether a coordinate lies inside.
// - Modify hands the texture's raw pixels to the action and uploads when asked, else marks the
//   mask dirty; TryApply uploads only a dirty mask (and clears the flag), Apply always uploads.
// - Colours become bytes by truncating c * 255 (clamped to the byte range first).
// - Destroy drops the texture; anything that needs it afterwards throws std::logic_error.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/math/Color.h"

namespace Tolvane {

class TextureMask {
public:
    enum class MaskOperation { Set = 0, Shift = 1, Max = 2, Min = 3 };

    static inline const Engine::Color32 MaskedColor{255, 0, 0, 255};

    TextureMask(int w, int h, int l, float maxRatio, const Engine::Color& clearCol);
    TextureMask(int size, float maxRatio, const Engine::Color& clearColor);

    int width = 0;
    int height = 0;
    int length = 0;
    Engine::Color clearColor;
    float fullMaskThreshold = 0.0f;
    std::unique_ptr<Engine::Texture2D> tex;
    bool dirty = false;
    std::vector<float> masked;

    float cachedMaskedCount() const { return cachedMaskedCount_; }
    void SetCachedMaskedCount(float value) { cachedMaskedCount_ = value; }
    float freeMaskCount() const { return freeMaskCount_; }
    void SetFreeMaskCount(float value) { freeMaskCount_ = value; }
    float maskedRatio() const;
    float fullMaskedRatio() const;
    bool fullyMasked() const { return maskedRatio() >= fullMaskThreshold; }

    void Reset();
    void SetFreeMasked(int i);
    void Mask(std::span<Engine::Color32> pixels, int i, float m, MaskOperation op);
    float GetMask(int i) const;
    bool GetIndex(int x, int y, int& i) const;
    void Modify(const std::function<void(std::span<Engine::Color32>)>& action, bool apply);
    void Apply();
    bool TryApply();
    void Destroy();

private:
    std::size_t CheckedIndex(int i) const;
    Engine::Texture2D& Texture();

    float cachedMaskedCount_ = 0.0f;
    float freeMaskCount_ = 0.0f;
};

}  // namespace Tolvane
