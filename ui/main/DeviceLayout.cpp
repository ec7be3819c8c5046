/*
 * Answers questions about the device and moves or insets UI elements by those answers. A pad names
 * its conditions as strings, the strings are looked up in one fixed table, and the getters found
 * there are asked at the moment of the call. Padinator sums the pads that hold and writes the
 * total on top of a layout captured once, which Restore can write back. The tablet answer is
 * cached for the whole process until the state registry resets it.
 */
#include "ui/main/DeviceLayout.h"

#include <algorithm>
#include <cmath>

#include "foundation/binding/IDataProvider.h"
#include "foundation/scene/InterfaceHelper.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/RectTransform.h"
#include "services/bridge/UtilsAndroid.h"
#include "services/store/Store.h"

ENGINE_REFLECT(Padinator) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Apply);
    ENGINE_METHOD(Restore);
    ENGINE_METHOD(Haha);
}
ENGINE_REFLECT(DeviceHandler) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(iPhoneX) { reflect.Base<Engine::Behaviour>(); }

namespace Vesk {
namespace {

// Empty means not asked yet, which differs from a stored false. The function-local static is built
// on first use, so IsTablet and the reset below share it whatever the order of static
// initialisation.
std::optional<bool>& TabletAnswer() {
    static std::optional<bool> answer;
    return answer;
}

}  // namespace

// 1080x1920 and 1920x1080 both give 0.5625, so orientation does not matter. A screen with no size
// gives 1 instead of dividing by zero.
float Device::Aspect() {
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    const float larger = std::max(w, h);
    return larger > 0.0f ? std::min(w, h) / larger : 1.0f;
}

bool Device::IsTablet() {
    if (!TabletAnswer()) {
        TabletAnswer() = UtilsAndroid::IsTablet();
        Engine::Log::Info(Engine::Format("Device Detected: IsTablet ? {0}", *TabletAnswer()));
    }
    return *TabletAnswer();
}

const Engine::StaticState Device::staticState{"Device", [] { TabletAnswer().reset(); }};

}  // namespace Vesk

// The getters run when a value is asked for, not when the table is built, so a changed screen size
// counts at once. The two aspect conditions leave a gap: 1536x2048 (0.75) is AspectBasedTablet,
// 1080x2400 (0.45) is LongDevice, 1080x1920 (0.5625) is neither.
const std::vector<Padinator::Condition>& Padinator::Conditions::Table() {
    static const std::vector<Condition> table{
        {"Android", [] { return Vesk::Device::IsAndroid(); }},
        {"iOS", [] { return Vesk::Device::IsIPhone(); }},
        {"iPhoneX", [] { return Vesk::Device::iPhoneX(); }},
        {"Tablet", [] { return Vesk::Device::IsTablet(); }},
        {"AspectBasedTablet", [] { return Vesk::Device::Aspect() > 0.7f; }},
        {"LongDevice", [] { return Vesk::Device::Aspect() <= 0.5f; }},
        {"BannerAds", [] { return Store::ShouldShowAds(); }},
    };
    return table;
}

std::vector<std::string> Padinator::Conditions::Names() {
    std::vector<std::string> names;
    for (const Condition& condition : Table()) names.push_back(condition.name);
    return names;
}

const Padinator::Condition* Padinator::Conditions::Property(const std::string& name) {
    for (const Condition& condition : Table()) {
        if (condition.name == name) return &condition;
    }
    return nullptr;
}

std::optional<bool> Padinator::ConditionInfo::Value() const {
    const Condition* condition = Conditions::Property(propertyName);
    if (!condition) return std::nullopt;
    // Comparing with negate flips the answer: iOS gives false, so negated it is false != true,
    // which holds.
    return condition->value() != negate;
}

std::string Padinator::ConditionInfo::ToString() const {
    const Condition* condition = Conditions::Property(propertyName);
    const std::string word = condition ? (negate ? condition->negative : condition->positive) : (negate ? "Not" : "Is");
    return Engine::Format("{0} {1}", word, propertyName);
}

// A pad without conditions applies, since all_of is true for an empty list.
bool Padinator::Pad::Applies() const {
    return std::all_of(conditions.begin(), conditions.end(), [](const ConditionInfo& info) {
        const std::optional<bool> value = info.Value();
        return !value || *value;
    });
}

std::string Padinator::Pad::ToString() const {
    std::string text;
    for (const ConditionInfo& info : conditions) {
        if (!text.empty()) text += " && ";
        text += info.ToString();
    }
    return text;
}

// Pad's fields run top then bottom, so the 85 is the bottom.
Padinator::Padinator() { pads.push_back(Pad{0.0f, 85.0f, {ConditionInfo{false, "iPhoneX"}}}); }

void Padinator::Capture() {
    // The first capture stands. Reading the rect again after Apply would take the moved position
    // as the base and add the pads twice.
    if (captured) return;
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(transform());
    if (!rect) return;
    anchoredPosition = rect->anchoredPosition();
    offsetMin = rect->offsetMin();
    offsetMax = rect->offsetMax();
    captured = true;
}

// A squared length under 0.0001 means anchors less than 0.01 apart. The cast is not checked here,
// so callers must have found a RectTransform first.
bool Padinator::PointAnchored() const {
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(transform());
    const Engine::Vector2 d = rect->anchorMax() - rect->anchorMin();
    return d.x * d.x + d.y * d.y < 0.0001f;
}

void Padinator::Apply() {
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(transform());
    if (!rect) return;
    Capture();
    std::vector<const Pad*> applying;
    for (const Pad& pad : pads) {
        if (pad.Applies()) applying.push_back(&pad);
    }
    const bool point = PointAnchored();
    float bottom = 0.0f;
    float top = 0.0f;
    for (const Pad* pad : applying) {
        bottom += pad->bottom;
        top += pad->top;
        // This amount only decides whether a line is logged; a smaller pad still counts in the
        // sums. Bottom 0.6 and top 0.6 log on a point-anchored element (1.2) but not on a
        // stretched one (0.6).
        const float amount = point ? std::abs(pad->bottom) + std::abs(pad->top) : std::max(std::abs(pad->bottom), std::abs(pad->top));
        if (amount >= 1.0f) {
            Engine::Log::Info(Engine::Format("<color=blue>{0}</color>",
                                             Engine::Format("[{0}] Apply '{1}'", name(), pad->ToString())));
        }
    }
    if (point) {
        rect->SetAnchoredPosition({anchoredPosition.x, anchoredPosition.y + bottom - top});
        return;
    }
    const float span = rect->anchorMax().y - rect->anchorMin().y;
    // The cast drops the fraction, so a span of 0.5 becomes 0 and both offsets shift alike,
    // keeping the height. With bottom 85 and top 20 that moves the element up by 65, while a span
    // of 1 takes 105 off its height.
    if (static_cast<int>(span) == 0) {
        rect->SetOffsetMin({offsetMin.x, offsetMin.y + bottom - top});
        rect->SetOffsetMax({offsetMax.x, offsetMax.y + bottom - top});
    } else {
        rect->SetOffsetMin({offsetMin.x, offsetMin.y + bottom});
        rect->SetOffsetMax({offsetMax.x, offsetMax.y - top});
    }
}

void Padinator::Haha() {
    std::string names;
    for (IDataProvider* provider : InterfaceHelper::FindObjects<IDataProvider>()) {
        const auto* component = dynamic_cast<const Engine::Component*>(provider);
        if (!component) continue;
        if (!names.empty()) names += '\n';
        names += component->sceneObject()->name();
    }
    Engine::Log::Error(Engine::Format("Ha ha {0}", names));
}

void Padinator::Restore() {
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(transform());
    // Without a capture there is nothing to put back. The flag stays set afterwards, so a later
    // Apply starts from the same base.
    if (!rect || !captured) return;
    if (PointAnchored()) {
        rect->SetAnchoredPosition(anchoredPosition);
    } else {
        rect->SetOffsetMin(offsetMin);
        rect->SetOffsetMax(offsetMax);
    }
}

void DeviceHandler::Start() {
    const std::optional<bool> value = condition.Value();
    action.Invoke(value.value_or(false));
}

void iPhoneX::OnEnable() { sceneObject()->SetActive(false); }
