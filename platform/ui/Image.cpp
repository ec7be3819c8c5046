/*
 * Builds the mesh for a sprite's rectangle and reports the sprite's size to the layout. The
 * setters store a value and mark the element dirty; OnPopulateMesh later reads the stored values,
 * takes the target rectangle from drawRect and emits one quad, a nine-part grid or a triangle fan.
 * The sprite is kept by name and looked up at each use, so a name that finds nothing still gives a
 * quad, with a preferred size of zero.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

Image::Image() = default;
Image::Image(const Image& other) = default;
Image::~Image() = default;

void Image::SetSprite(std::string sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    // More than the vertices is marked here, because the preferred size also follows the sprite.
    SetAllDirty();
}

std::shared_ptr<Sprite> Image::spriteAsset() const { return sprite_.empty() ? nullptr : Sprite::Find(sprite_); }

void Image::SetType(Type type) {
    type_ = type;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamping before the comparison means that setting 1.5 on a full image changes nothing and
    // asks for no new mesh.
    const float clamped = Mathf::Clamp01(amount);
    if (fillAmount_ == clamped) return;
    fillAmount_ = clamped;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool value) {
    preserveAspect_ = value;
    SetVerticesDirty();
}

float Image::preferredWidth() const {
    auto s = spriteAsset();
    // Pixels become canvas units by 100 / pixelsPerUnit: a sprite 64 pixels wide at 50 pixels per
    // unit prefers 128.
    return s ? s->rect().width * 100.0f / s->pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    auto s = spriteAsset();
    return s ? s->rect().height * 100.0f / s->pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !spriteAsset()) return;
    // The anchors are brought together first, so that sizeDelta is the size itself and not an
    // addition to a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

Rect Image::drawRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    auto s = spriteAsset();
    // A sprite or rectangle without height has no usable ratio, so the rectangle is returned
    // unfitted and the divisions below are not reached.
    if (!preserveAspect_ || !s || s->rect().height <= 0.0f || r.height <= 0.0f) return r;
    const float spriteRatio = s->rect().width / s->rect().height;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = rt->pivot();
    // The wider shape keeps the full width and loses height, the other way round below. A 200x100
    // sprite in a 100x100 rectangle becomes 100x50; the 50 left over is shared out by the pivot,
    // so pivot.y 0.5 moves y up by 25 and pivot.y 0 leaves it on the lower edge.
    if (spriteRatio > rectRatio) {
        const float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = drawRect();
    // Holding the shared pointer keeps the sprite alive while PopulateSliced uses it by reference.
    auto s = spriteAsset();
    const Color c = color();
    if (type_ == Type::Sliced && s && s->hasBorder()) {
        PopulateSliced(vh, r, *s);
        return;
    }
    // A full fill needs no cropping, so even the radial methods end here as one quad.
    if (type_ != Type::Filled || fillAmount_ >= 1.0f) {
        vh.AddQuad(r.min(), r.max(), c);
        return;
    }
    // An empty fill adds no geometry; below this line fillAmount_ lies strictly between 0 and 1.
    if (fillAmount_ <= 0.0f) return;
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            // The texture coordinates are cut along with the quad, so the sprite is cropped and
            // not squeezed: 0.25 from the right shows u from 0.75 to 1. Any origin other than 1
            // fills from the left.
            const float w = r.width * fillAmount_;
            if (fillOrigin_ == 1) {
                vh.AddQuad({r.xMax() - w, r.yMin()}, r.max(), c, {1.0f - fillAmount_, 0.0f}, {1.0f, 1.0f});
            } else {
                vh.AddQuad(r.min(), {r.xMin() + w, r.yMax()}, c, {0.0f, 0.0f}, {fillAmount_, 1.0f});
            }
            break;
        }
        case FillMethod::Vertical: {
            const float h = r.height * fillAmount_;
            if (fillOrigin_ == 1) {
                vh.AddQuad({r.xMin(), r.yMax() - h}, r.max(), c, {0.0f, 1.0f - fillAmount_}, {1.0f, 1.0f});
            } else {
                vh.AddQuad(r.min(), {r.xMax(), r.yMin() + h}, c, {0.0f, 0.0f}, {1.0f, fillAmount_});
            }
            break;
        }
        default: PopulateRadial(vh, r); break;
    }
}

void Image::PopulateSliced(VertexHelper& vh, const Rect& r, const Sprite& sprite) const {
    // Border components are read as x left, y bottom, z right and w top, and scaled from sprite
    // pixels to canvas units.
    const float unit = 100.0f / sprite.pixelsPerUnit();
    Vector4 border(sprite.border().x * unit, sprite.border().y * unit, sprite.border().z * unit, sprite.border().w * unit);
    // Borders wider than the rectangle shrink in proportion.
    const float scaleX = border.x + border.z > r.width && border.x + border.z > 0 ? r.width / (border.x + border.z) : 1.0f;
    // For example, borders of 30 and 30 in a rectangle 40 high scale by 40 / 60, leaving 20 each
    // and nothing for the middle row.
    const float scaleY = border.y + border.w > r.height && border.y + border.w > 0 ? r.height / (border.y + border.w) : 1.0f;
    const float xs[4] = {r.xMin(), r.xMin() + border.x * scaleX, r.xMax() - border.z * scaleX, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + border.y * scaleY, r.yMax() - border.w * scaleY, r.yMax()};
    const Rect sr = sprite.rect();
    // Texture cuts use the unscaled pixel border, since they are fractions of the sprite: a border
    // of 16 on a 64 pixel sprite cuts at 0.25 however far the drawn border shrinks.
    const float us[4] = {0.0f, sprite.border().x / sr.width, 1.0f - sprite.border().z / sr.width, 1.0f};
    const float vs[4] = {0.0f, sprite.border().y / sr.height, 1.0f - sprite.border().w / sr.height, 1.0f};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Columns or rows without extent are skipped, such as a missing border side or a
            // middle squeezed out by the borders.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            vh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color(), {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
    }
}

void Image::PopulateRadial(VertexHelper& vh, const Rect& r) const {
    // A fan from the centre (Radial360), a corner (Radial90) or an edge's middle (Radial180).
    Vector2 centre = r.center();
    float startDeg = 90.0f;  // from the top
    float range = 360.0f;
    // The remainder keeps the sign of a negative origin, so 4 is added before the second
    // remainder: -1 becomes 3. The result can index the tables below.
    const int origin = ((fillOrigin_ % 4) + 4) % 4;
    if (fillMethod_ == FillMethod::Radial360) {
        static constexpr float starts[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        startDeg = starts[origin];
    } else if (fillMethod_ == FillMethod::Radial180) {
        range = 180.0f;
        static constexpr float edgeStarts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        const Vector2 edges[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                  {r.xMax(), r.center().y}};
        centre = edges[origin];
        // Angles grow counter-clockwise from the right. The table holds the clockwise start; a
        // counter-clockwise fill begins at the other end of the same half turn, so both stay
        // inside the rectangle. From the bottom edge, clockwise runs 180 to 0 and
        // counter-clockwise 0 to 180.
        startDeg = fillClockwise_ ? edgeStarts[origin] : edgeStarts[origin] - 180.0f;
    } else {
        range = 90.0f;
        const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        static constexpr float cornerStarts[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        centre = corners[origin];
        startDeg = fillClockwise_ ? cornerStarts[origin] : cornerStarts[origin] - 90.0f;
    }
    const float sweep = range * fillAmount_;
    const float direction = fillClockwise_ ? -1.0f : 1.0f;
    const float first = (fillMethod_ == FillMethod::Radial360 || fillClockwise_) ? startDeg : startDeg;
    // One segment covers at most 5 degrees, with two as the minimum: a quarter of Radial360 sweeps
    // 90 degrees in 18 segments.
    const int segments = std::max(2, static_cast<int>(std::ceil(sweep / 5.0f)));
    auto boundary = [&](float deg) {
        const float rad = deg * Mathf::Deg2Rad;
        const Vector2 dir(std::cos(rad), std::sin(rad));
        // Where the ray from the centre leaves the rectangle.
        float t = INFINITY;
        // The nearest side in the ray's direction wins. The small threshold matters when the
        // centre lies on a side: a cosine that is only rounding noise would otherwise hit that
        // side at distance 0 and collapse the ray.
        if (dir.x > 1e-6f) t = std::min(t, (r.xMax() - centre.x) / dir.x);
        if (dir.x < -1e-6f) t = std::min(t, (r.xMin() - centre.x) / dir.x);
        if (dir.y > 1e-6f) t = std::min(t, (r.yMax() - centre.y) / dir.y);
        if (dir.y < -1e-6f) t = std::min(t, (r.yMin() - centre.y) / dir.y);
        if (!std::isfinite(t)) t = 0.0f;
        return centre + dir * t;
    };
    auto uvOf = [&](const Vector2& p) {
        return Vector2(r.width > 0 ? (p.x - r.xMin()) / r.width : 0.0f, r.height > 0 ? (p.y - r.yMin()) / r.height : 0.0f);
    };
    // Indices are relative to the vertices already in the helper. The centre comes first, then
    // segments + 1 boundary points, so triangle i joins the centre to points i - 1 and i.
    const int centreIndex = vh.currentVertCount();
    vh.AddVert({centre.x, centre.y, 0.0f}, color(), uvOf(centre));
    for (int i = 0; i <= segments; ++i) {
        const float deg = first + direction * sweep * static_cast<float>(i) / static_cast<float>(segments);
        const Vector2 p = boundary(deg);
        vh.AddVert({p.x, p.y, 0.0f}, color(), uvOf(p));
        if (i > 0) vh.AddTriangle(centreIndex, centreIndex + i, centreIndex + i + 1);
    }
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Image) {
    reflect.Base<Engine::UI::MaskableGraphic>();
    ENGINE_PROPERTY(sprite, SetSprite);
    ENGINE_PROPERTY(fillAmount, SetFillAmount);
}
