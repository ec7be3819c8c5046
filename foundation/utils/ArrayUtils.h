#pragma once
// ArrayUtils: flat arrays <-> grids (Engine::Array2D, indexed (x, y), x along the width; flat
// index = x + y * width), a content zoom for grids, and small sequence builders.
//
// Target reuse: the conversions take an optional target by value; when its dimensions are the
// ones needed, its storage is reused (move your buffer in and take it back from the result) and
// cells the source does not cover keep what the target held; otherwise a new grid or array of
// default values is made.
//
// Contracts:
// - To2D(arr, width): a grid [width, ceil(length / width)] with element k at
//   (k mod width, k / width); width must be positive (std::invalid_argument).
// - To1D(grid): width * height elements, element (x, y) at x + y * width.
// - Convert: the same dimensions, each element converted (the default value of the target type
//   without a conversion); the outer loop runs over x, the inner over y.
// - Scale2DContent zooms the content by `scale` about a pivot (normalised, default the centre):
//   each target cell (i, j) samples source (px + (i - px) / scale, py + (j - py) / scale),
//   truncated toward zero, or takes defaultVal outside the source. A given target must have the
//   source's dimensions (std::invalid_argument otherwise).
// - ToList collects what an enumerator still yields; UnitEnumerable and ParamsEnumerable are lazy
//   sequences that start from their first element at every enumeration.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "foundation/math/MathExtensions.h"
#include "foundation/math/MathUtils.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Array2D.h"
#include "platform/runtime/Enumerable.h"

namespace Tolvane {

struct ArrayUtils {
    template <class T, class U = T>
    static Engine::Array2D<U> To2D(std::span<const T> arr, int width, const std::function<U(const T&)>& convert,
                                   Engine::Array2D<U> nonAlloc = {}) {
        if (width <= 0) throw std::invalid_argument("To2D: width must be positive");
        const int height = static_cast<int>(std::ceil(static_cast<float>(arr.size()) / static_cast<float>(width)));
        Engine::Array2D<U> grid = nonAlloc.Width() == width && nonAlloc.Height() == height
                                      ? std::move(nonAlloc)
                                      : Engine::Array2D<U>(width, height);
        for (std::size_t k = 0; k < arr.size(); ++k) {
            const Engine::Vector2Int at = MathUtils::IndexToCoords(static_cast<int>(k), width);
            grid(at.x, at.y) = convert ? convert(arr[k]) : U{};
        }
        return grid;
    }
    template <class T>
    static Engine::Array2D<T> To2D(std::span<const T> arr, int width, Engine::Array2D<T> nonAlloc = {}) {
        return To2D<T, T>(arr, width, [](const T& v) { return v; }, std::move(nonAlloc));
    }
    template <class T>
    static Engine::Array2D<T> To2D(const std::vector<T>& arr, int width, Engine::Array2D<T> nonAlloc = {}) {
        return To2D<T>(std::span<const T>(arr), width, std::move(nonAlloc));
    }

    template <class T, class U = T>
    static std::vector<U> To1D(const Engine::Array2D<T>& arr2, const std::function<U(const T&)>& convert,
                               std::vector<U> nonAlloc = {}) {
        const std::size_t length = arr2.Size();
        std::vector<U> flat = nonAlloc.size() == length ? std::move(nonAlloc) : std::vector<U>(length);
        for (int y = 0; y < arr2.Height(); ++y) {
            for (int x = 0; x < arr2.Width(); ++x) {
                flat[static_cast<std::size_t>(MathUtils::CoordsToIndex(x, y, arr2.Width()))] =
                    convert ? convert(arr2(x, y)) : U{};
            }
        }
        return flat;
    }
    template <class T>
    static std::vector<T> To1D(const Engine::Array2D<T>& arr2, std::vector<T> nonAlloc = {}) {
        return To1D<T, T>(arr2, [](const T& v) { return v; }, std::move(nonAlloc));
    }

    template <class T, class U>
    static Engine::Array2D<U> Convert(const Engine::Array2D<T>& arr, const std::function<U(const T&)>& conversion = {},
                                      Engine::Array2D<U> nonAlloc = {}) {
        Engine::Array2D<U> grid = nonAlloc.Width() == arr.Width() && nonAlloc.Height() == arr.Height()
                                      ? std::move(nonAlloc)
                                      : Engine::Array2D<U>(arr.Width(), arr.Height());
        for (int x = 0; x < arr.Width(); ++x) {
            for (int y = 0; y < arr.Height(); ++y) grid(x, y) = conversion ? conversion(arr(x, y)) : U{};
        }
        return grid;
    }

    template <class T>
    static Engine::Array2D<T> Scale2DContent(const Engine::Array2D<T>& arr, float scale,
                                             std::optional<Engine::Vector2> normPivot = std::nullopt,
                                             const std::type_identity_t<T>& defaultVal = T{},
                                             std::type_identity_t<std::optional<Engine::Array2D<T>>> nonAlloc = std::nullopt) {
        const int w = arr.Width();
        const int h = arr.Height();
        if (nonAlloc && (nonAlloc->Width() != w || nonAlloc->Height() != h)) {
            throw std::invalid_argument("Scale2DContent: the target must have the source's dimensions");
        }
        Engine::Array2D<T> target = nonAlloc ? std::move(*nonAlloc) : Engine::Array2D<T>(w, h);
        const Engine::Vector2 pivot = normPivot.value_or(Engine::Vector2(0.5f, 0.5f));
        const float px = pivot.x * static_cast<float>(w);
        const float py = pivot.y * static_cast<float>(h);
        for (int i = 0; i < w; ++i) {
            for (int j = 0; j < h; ++j) {
                const int si = Detail::SaturateToInt(std::trunc(px + (static_cast<float>(i) - px) / scale));
                const int sj = Detail::SaturateToInt(std::trunc(py + (static_cast<float>(j) - py) / scale));
                target(i, j) = arr.InBounds(si, sj) ? arr(si, sj) : defaultVal;
            }
        }
        return target;
    }

    template <class T>
    static std::vector<T> ToList(Engine::Enumerator<T>& enumerator) {
        std::vector<T> list;
        while (enumerator.MoveNext()) list.push_back(enumerator.Current());
        return list;
    }

    template <class T>
    static Engine::Enumerable<T> UnitEnumerable(T item) {
        return Engine::Enumerable<T>::FromRange(std::vector<T>{std::move(item)});
    }

    template <class T>
    static Engine::Enumerable<T> ParamsEnumerable(std::initializer_list<T> items) {
        return Engine::Enumerable<T>::FromRange(items);
    }
    template <class T>
    static Engine::Enumerable<T> ParamsEnumerable(const std::vector<T>& items) {
        return Engine::Enumerable<T>::FromRange(items);
    }
};

}  // namespace Tolvane
