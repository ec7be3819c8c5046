/*
 * Keeps one process-wide set of quality values, filled from a table of presets and then adjustable
 * one by one. Typed accessors and a by-name interface work on the same values; the by-name side
 * finds its target through a table of member pointers. Choosing a level copies its whole preset
 * over the current values, so individual changes have to come after it.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Render {

namespace {

// The presets fill this struct by position, so the member order must match their columns. The last
// three members have initialisers, which is why the rows can leave them out. Enum settings are
// held as int so that one kind of member pointer serves them all.
struct Values {
    float shadowDistance;
    int shadowCascades;
    int antiAliasing;
    int pixelLightCount;
    int vSyncCount;
    float lodBias;
    float resolutionScale;
    bool softParticles;
    int shadows;
    int shadowResolution;
    int shadowmaskMode = 1;
    int shadowProjection = 1;
    float shadowNearPlaneOffset = 3.0f;
};

// The row number is the quality level and must line up with names(). Row 3, "High", has shadow
// distance 40, 2 cascades, 2 samples and 2 pixel lights.
constexpr std::array<Values, 6> kPresets{{
    {15.0f, 0, 0, 0, 0, 0.3f, 0.5f, false, 0, 0},
    {20.0f, 0, 0, 0, 0, 0.4f, 0.75f, false, 0, 0},
    {20.0f, 0, 0, 1, 1, 0.7f, 1.0f, false, 1, 0},
    {40.0f, 2, 2, 2, 1, 1.0f, 1.0f, true, 2, 1},
    {70.0f, 2, 4, 3, 1, 1.5f, 1.0f, true, 2, 2},
    {150.0f, 4, 8, 4, 1, 2.0f, 1.0f, true, 2, 3},
}};
constexpr int kDefaultLevel = 3;

// The level records the last preset chosen; changing a single value does not alter it, so the two
// can differ.
struct State {
    int level = kDefaultLevel;
    Values values = kPresets[kDefaultLevel];
};

State& Current() {
    // Built on first use, which lets static initialisers elsewhere read or change settings.
    static State state;
    return state;
}

// Every property as a pointer into Values, in the panel's order.
struct Field {
    const char* name;
    QualitySettings::PropertyKind kind;
    // At most one of the four member pointers is set, and the non-null one tells GetProperty and
    // SetProperty how to reach the value. A row with none set is the fixed colour space.
    float Values::*asFloat;
    int Values::*asInt;
    bool Values::*asBool;
    int Values::*asEnum = nullptr;
    const char* enumType = nullptr;
    // The position of a name is the stored number, and the list's length sets the upper limit in
    // EnumIn.
    std::vector<std::string> enumNames = {};
    bool writable = true;
};

using Kind = QualitySettings::PropertyKind;
// The colour space is fixed by the back end: read-only, it reads as gamma from a fixed value.
int kColorSpace = 0;

// A new setting needs a member in Values and a row here; Properties() then lists it in the same
// order. A setting with limits of its own also needs a branch in SetProperty.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields{
        {"shadowDistance", Kind::Float, &Values::shadowDistance, nullptr, nullptr},
        {"shadowCascades", Kind::Int, nullptr, &Values::shadowCascades, nullptr},
        {"antiAliasing", Kind::Int, nullptr, &Values::antiAliasing, nullptr},
        {"pixelLightCount", Kind::Int, nullptr, &Values::pixelLightCount, nullptr},
        {"vSyncCount", Kind::Int, nullptr, &Values::vSyncCount, nullptr},
        {"lodBias", Kind::Float, &Values::lodBias, nullptr, nullptr},
        {"resolutionScale", Kind::Float, &Values::resolutionScale, nullptr, nullptr},
        {"softParticles", Kind::Bool, nullptr, nullptr, &Values::softParticles},
        {"shadows", Kind::Enum, nullptr, nullptr, nullptr, &Values::shadows, "ShadowQuality",
         {"Disable", "HardOnly", "All"}},
        {"shadowResolution", Kind::Enum, nullptr, nullptr, nullptr, &Values::shadowResolution, "ShadowResolution",
         {"Low", "Medium", "High", "VeryHigh"}},
        {"shadowmaskMode", Kind::Enum, nullptr, nullptr, nullptr, &Values::shadowmaskMode, "ShadowmaskMode",
         {"Shadowmask", "DistanceShadowmask"}},
        {"shadowProjection", Kind::Enum, nullptr, nullptr, nullptr, &Values::shadowProjection, "ShadowProjection",
         {"CloseFit", "StableFit"}},
        {"shadowNearPlaneOffset", Kind::Float, &Values::shadowNearPlaneOffset, nullptr, nullptr},
        {"activeColorSpace", Kind::Enum, nullptr, nullptr, nullptr, nullptr, "ColorSpace", {"Gamma", "Linear"},
         false},
    };
    return fields;
}

const Field* FindField(std::string_view name) {
    for (const Field& f : Fields()) {
        // The table is a constant static, so the returned pointer stays valid.
        if (name == f.name) return &f;
    }
    return nullptr;
}

int EnumIn(int value, const Field& f) {
    // With three names the range is 0 to 2, so 7 becomes 2 and -1 becomes 0. The field needs at
    // least one name, or the upper bound would fall below the lower.
    return std::clamp(value, 0, static_cast<int>(f.enumNames.size()) - 1);
}

// Clamps first because converting a double outside int's range is undefined. The cast drops the
// fraction, so 2.9 becomes 2. NaN would pass through the clamp, so callers must exclude it.
int ToInt(double value) { return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9)); }

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> levels{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return levels;
}

int QualitySettings::GetQualityLevel() { return Current().level; }

void QualitySettings::SetQualityLevel(int index) {
    // Out-of-range levels go to the nearest end: 9 becomes 5, -1 becomes 0.
    const int level = std::clamp(index, 0, static_cast<int>(kPresets.size()) - 1);
    Current().level = level;
    // Replaces every value, including the three that the rows leave at their initialisers, even
    // when the level is unchanged.
    Current().values = kPresets[static_cast<std::size_t>(level)];
}

// At the top level the clamp keeps the level, but the preset is still copied again and discards
// individual changes. The same holds for decreasing at level 0.
void QualitySettings::IncreaseQualityLevel() { SetQualityLevel(Current().level + 1); }
void QualitySettings::DecreaseQualityLevel() { SetQualityLevel(Current().level - 1); }

float QualitySettings::shadowDistance() { return Current().values.shadowDistance; }
// Writes the value directly: SetProperty calls this setter for the same name, so going through
// SetProperty would recurse without end.
void QualitySettings::SetShadowDistance(float value) { Current().values.shadowDistance = std::max(0.0f, value); }
int QualitySettings::shadowCascades() { return Current().values.shadowCascades; }
void QualitySettings::SetShadowCascades(int value) {
    // Rounds down to 0, 2 or 4: 3 gives 2, 1 gives 0 and 100 gives 4.
    Current().values.shadowCascades = value >= 4 ? 4 : value >= 2 ? 2 : 0;
}
int QualitySettings::antiAliasing() { return Current().values.antiAliasing; }
void QualitySettings::SetAntiAliasing(int value) {
    // Rounds down to 0, 2, 4 or 8, so 6 gives 4 and 1 gives 0.
    Current().values.antiAliasing = value >= 8 ? 8 : value >= 4 ? 4 : value >= 2 ? 2 : 0;
}
float QualitySettings::resolutionScale() { return Current().values.resolutionScale; }
void QualitySettings::SetResolutionScale(float value) {
    Current().values.resolutionScale = std::clamp(value, 0.1f, 1.0f);
}

QualitySettings::ShadowQuality QualitySettings::shadows() {
    return static_cast<ShadowQuality>(Current().values.shadows);
}
// Goes through SetProperty for its clamp to the named choices. That is not circular, because
// SetProperty writes this setting through its member pointer. The enumerators must be numbered in
// the order of the names in Fields().
void QualitySettings::SetShadows(ShadowQuality value) { SetProperty("shadows", static_cast<int>(value)); }
QualitySettings::ShadowResolution QualitySettings::shadowResolution() {
    return static_cast<ShadowResolution>(Current().values.shadowResolution);
}
void QualitySettings::SetShadowResolution(ShadowResolution value) {
    SetProperty("shadowResolution", static_cast<int>(value));
}
QualitySettings::ShadowmaskMode QualitySettings::shadowmaskMode() {
    return static_cast<ShadowmaskMode>(Current().values.shadowmaskMode);
}
void QualitySettings::SetShadowmaskMode(ShadowmaskMode value) {
    SetProperty("shadowmaskMode", static_cast<int>(value));
}
QualitySettings::ShadowProjection QualitySettings::shadowProjection() {
    return static_cast<ShadowProjection>(Current().values.shadowProjection);
}
void QualitySettings::SetShadowProjection(ShadowProjection value) {
    SetProperty("shadowProjection", static_cast<int>(value));
}
float QualitySettings::shadowNearPlaneOffset() { return Current().values.shadowNearPlaneOffset; }
// Unlike the shadow distance, a negative offset is kept; a value that is not finite is ignored.
void QualitySettings::SetShadowNearPlaneOffset(float value) { SetProperty("shadowNearPlaneOffset", value); }

const std::vector<QualitySettings::PropertyInfo>& QualitySettings::Properties() {
    static const std::vector<PropertyInfo> list = [] {
        std::vector<PropertyInfo> built;
        for (const Field& f : Fields()) {
            // Copies descriptions only, not current values, so the list can be built once and its
            // entries stay valid for FindProperty's callers.
            built.push_back({f.name, f.kind, f.enumType ? f.enumType : "", f.enumNames, f.writable});
        }
        return built;
    }();
    return list;
}

const QualitySettings::PropertyInfo* QualitySettings::FindProperty(std::string_view name) {
    for (const PropertyInfo& p : Properties()) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

std::optional<double> QualitySettings::GetProperty(std::string_view name) {
    const Field* f = FindField(name);
    if (!f) return std::nullopt;
    const Values& v = Current().values;
    if (f->asFloat) return static_cast<double>(v.*(f->asFloat));
    if (f->asInt) return static_cast<double>(v.*(f->asInt));
    if (f->asEnum) return static_cast<double>(v.*(f->asEnum));
    // Reached only by an enum without a member pointer, so this test must follow the asEnum one.
    // What remains after it is a bool.
    if (f->kind == Kind::Enum) return static_cast<double>(kColorSpace);
    return v.*(f->asBool) ? 1.0 : 0.0;
}

bool QualitySettings::SetProperty(std::string_view name, double value) {
    const Field* f = FindField(name);
    // Finite values are required because NaN would survive the clamps below and make the int
    // conversion undefined. True means the setting was accepted, not stored unchanged:
    // "antiAliasing" 5 returns true and stores 4.
    if (!f || !f->writable || !std::isfinite(value)) return false;
    // The named setters keep their own rules (cascade and sample counts, scale range).
    if (name == "shadowDistance") {
        SetShadowDistance(static_cast<float>(std::clamp(value, -1.0e30, 1.0e30)));
    } else if (name == "shadowCascades") {
        SetShadowCascades(ToInt(value));
    } else if (name == "antiAliasing") {
        SetAntiAliasing(ToInt(value));
    } else if (name == "resolutionScale") {
        SetResolutionScale(static_cast<float>(std::clamp(value, -1.0e30, 1.0e30)));
    } else if (f->asFloat) {
        // The clamp keeps the double within float's range before narrowing.
        Current().values.*(f->asFloat) = static_cast<float>(std::clamp(value, -1.0e30, 1.0e30));
    } else if (f->asInt) {
        Current().values.*(f->asInt) = ToInt(value);
    } else if (f->asEnum) {
        Current().values.*(f->asEnum) = EnumIn(ToInt(value), *f);
    } else {
        Current().values.*(f->asBool) = value != 0.0;
    }
    return true;
}

const Engine::StaticState QualitySettings::staticState{"QualitySettings", [] {
    // A fresh State brings back the default level together with its preset, so individually
    // changed values are reset too.
    Current() = State{};
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Render
