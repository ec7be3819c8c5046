#pragma once
// A width x height grid stored row by row: cell (x, y) is element y * width + x, so iterating the
// storage walks row 0 left to right, then row 1, and so on. at() checks both coordinates and throws
// std::out_of_range; operator() does not check (for loops that already keep to the bounds).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

template <class T>
class Array2D {
public:
    using reference = typename std::vector<T>::reference;
    using const_reference = typename std::vector<T>::const_reference;

    Array2D() = default;
    // Negative sizes throw std::invalid_argument.
    Array2D(int width, int height, const T& fill = T())
        : width_(CheckedSize(width)), height_(CheckedSize(height)),
          cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t Size() const { return cells_.size(); }

    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    reference at(int x, int y) { return cells_[Checked(x, y)]; }
    const_reference at(int x, int y) const { return cells_[Checked(x, y)]; }

    reference operator()(int x, int y) { return cells_[Index(x, y)]; }
    const_reference operator()(int x, int y) const { return cells_[Index(x, y)]; }

    void Fill(const T& value) { cells_.assign(cells_.size(), value); }

    auto begin() { return cells_.begin(); }
    auto end() { return cells_.end(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

    friend bool operator==(const Array2D&, const Array2D&) = default;

private:
    static int CheckedSize(int n) {
        if (n < 0) throw std::invalid_argument("Array2D: negative size " + std::to_string(n));
        return n;
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    std::size_t Checked(int x, int y) const {
        if (!InBounds(x, y)) {
            throw std::out_of_range("Array2D: cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                    ") outside " + std::to_string(width_) + " x " + std::to_string(height_));
        }
        return Index(x, y);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<T> cells_;
};

}  // namespace Engine
