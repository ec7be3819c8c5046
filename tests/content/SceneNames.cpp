/*
 * Looks for names that lead nowhere in the live scenes, the resource files and the sources, and
 * gives a line of text for each one found. Scene() hands each component to the checks that fit its
 * type, and Files() walks the JSON assets. PopupRequests() reads the popup classes asked for in
 * the sources, HeldPopups() lists those the loaded controllers can show, and Popups() compares the
 * two. The lookups go through a Names value, which lets a caller replace them, and the checks
 * append to one shared list of errors.
 */
#include "tests/content/SceneNames.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "components/animation/AnimationClipEventTeller.h"
#include "components/animation/AnimationStateListeners.h"
#include "components/animation/EventCatchers.h"
#include "components/lifecycle/LifecycleComponents.h"
#include "components/quick/AlphaFader.h"
#include "components/quick/Glider.h"
#include "components/quick/QuickTimer.h"
#include "components/quick/Zoomer.h"
#include "economy/parameters/ParameterBinder.h"
#include "economy/parameters/ParameterListener.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/binding/Formatter.h"
#include "foundation/localization/LocaleToken.h"
#include "foundation/localization/Localizable.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipEvents.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/IconFont.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "presentation/input/InteractiveTapTarget.h"
#include "presentation/speedup/Activators.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/stage/SimpleTimer.h"
#include "presentation/world/WorldSetListener.h"
#include "services/ads/VideoHandler.h"
#include "services/ads/VideoListener.h"
#include "services/offers/OfferView.h"
#include "services/store/PurchaseListener.h"
#include "services/vip/SubscriptionView.h"
#include "stages/man/CharityStage.h"
#include "stages/woman/BeachWalkStage.h"
#include "stages/woman/DesignerStage.h"
#include "stages/woman/WomanHighTechStage.h"
#include "ui/main/DeviceLayout.h"
#include "ui/main/MainScreenActivators.h"
#include "ui/popups/AbstractPopupController.h"
#include "ui/popups/Popup.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/ParticlesWrapper.h"
#include "ui/widgets/RippleBase.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/Switcher.h"
#include "ui/widgets/WatchAdsGroup.h"

namespace SceneNames {

namespace {

using Json = nlohmann::json;

// Goes from the component's object up to the root and puts each parent in front, so Buy below Shop
// below Canvas gives "Canvas/Shop/Buy".
std::string PathOf(const Engine::Component& component) {
    std::string path;
    for (Engine::Transform* t = component.transform(); t; t = t->parent()) {
        path = t->sceneObject()->name() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

std::string ClassNameOf(const Engine::Object& object) { return object.TypeFullName(); }

// ---- scene events ----

using HandlersOf = std::function<std::optional<std::vector<Engine::SceneHandler>>(Engine::Component&)>;

// One row of the table of scene events. `handlers` tells two cases apart: no value when the
// component is not of the row's class, and an empty list when it is but has nothing wired.
struct EventMember {
    std::string header;  // where the member is declared
    std::string member;  // as reached from the component, "events.onShown"
    HandlersOf handlers;
};

// Builds a row from a reader for class C. The returned function holds its own copy of the reader,
// so the row stays usable after this call has ended.
template <class C, class F>
EventMember Event(std::string header, std::string member, F read) {
    return {std::move(header), std::move(member),
            [read](Engine::Component& component) -> std::optional<std::vector<Engine::SceneHandler>> {
                // The cast also accepts classes derived from C, so the one row for
                // AbstractAnimationStateListener serves the listeners that extend it.
                auto* holder = dynamic_cast<C*>(&component);
                if (!holder) return std::nullopt;
                return read(*holder);
            }};
}

// The member's text and the access to it come from the same argument: events.onShown gives the
// name "events.onShown" and the read c.events.onShown.Handlers(). Class may not hold a comma
// outside parentheses, because the preprocessor would split it there;
// AlphaFader<Engine::UI::Graphic> has none.
#define SCENE_EVENT(header, Class, member) \
    Event<Class>(header, #member, [](Class& c) { return c.member.Handlers(); })
// For members that may be unset. An unset one counts as nothing wired, not as a component of
// another class, so it gives an empty list.
#define OPTIONAL_SCENE_EVENT(header, Class, member) \
    Event<Class>(header, #member, [](Class& c) { return c.member ? c.member->Handlers() : std::vector<Engine::SceneHandler>{}; })

// The table is built on the first call and shared from then on. CheckEvents() looks at the members
// listed here and no others, so a new scene event needs a row. The header is written relative to
// the source root with forward slashes, the form DeclaredEventMembers() gives, so that the two
// lists can be compared. A template needs a row for each instantiation, since
// AlphaFader<Engine::UI::Graphic> and AlphaFader<Engine::UI::CanvasGroup> are different types to
// the cast.
const std::vector<EventMember>& EventMembers() {
    using namespace Tolvane;
    // Tolvane's classes need no prefix inside this function; a leading :: picks the class of the
    // global namespace.
    static const std::vector<EventMember> members = {
        SCENE_EVENT("platform/ui/Button.h", Engine::UI::Button, onClick),
        SCENE_EVENT("platform/ui/Dropdown.h", Engine::UI::Dropdown, onValueChanged),
        SCENE_EVENT("platform/ui/InputField.h", Engine::UI::InputField, onValueChanged),
        SCENE_EVENT("platform/ui/InputField.h", Engine::UI::InputField, onEndEdit),
        SCENE_EVENT("platform/ui/ScrollRect.h", Engine::UI::ScrollRect, onValueChanged),
        SCENE_EVENT("platform/ui/ScrollSnap.h", Engine::UI::ScrollSnap, onPageChanged),
        SCENE_EVENT("platform/ui/Slider.h", Engine::UI::Slider, onValueChanged),
        SCENE_EVENT("platform/ui/Toggle.h", Engine::UI::Toggle, onValueChanged),
        OPTIONAL_SCENE_EVENT("components/animation/AnimationClipEventTeller.h", AnimationClipEventTeller, onEvent),
        OPTIONAL_SCENE_EVENT("components/animation/AnimationClipEventTeller.h", AnimationClipEventTeller, onFloatEvent),
        OPTIONAL_SCENE_EVENT("components/animation/AnimationClipEventTeller.h", AnimationClipEventTeller, onIntEvent),
        OPTIONAL_SCENE_EVENT("components/animation/AnimationClipEventTeller.h", AnimationClipEventTeller, onStringEvent),
        OPTIONAL_SCENE_EVENT("components/animation/AnimationClipEventTeller.h", AnimationClipEventTeller, onObjectEvent),
        SCENE_EVENT("components/animation/AnimationStateListeners.h", AbstractAnimationStateListener, onEvent),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherPointer, pointerEnter),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherPointer, pointerDown),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherPointer, pointerClick),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherPointer, pointerUp),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherPointer, pointerExit),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherCollision, onCollisionEnter),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherCollision, onCollisionStay),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherCollision, onCollisionExit),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherCollision2D, onCollisionEnter2D),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherCollision2D, onCollisionStay2D),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherCollision2D, onCollisionExit2D),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherTrigger, onTriggerEnter),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherTrigger, onTriggerStay),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherTrigger, onTriggerExit),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherTrigger2D, onTriggerEnter2D),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherTrigger2D, onTriggerStay2D),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherTrigger2D, onTriggerExit2D),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherAnimation, stringEvents),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherAnimation, floatEvents),
        SCENE_EVENT("components/animation/EventCatchers.h", EventCatcherAnimation, stringFloatEvents),
        SCENE_EVENT("components/lifecycle/LifecycleComponents.h", OnLifecycleStage, onAwake),
        SCENE_EVENT("components/lifecycle/LifecycleComponents.h", OnLifecycleStage, onEnable),
        SCENE_EVENT("components/lifecycle/LifecycleComponents.h", OnLifecycleStage, onStart),
        SCENE_EVENT("components/lifecycle/LifecycleComponents.h", OnLifecycleStage, onDisable),
        SCENE_EVENT("components/lifecycle/LifecycleComponents.h", OnLifecycleStage, onDestroy),
        SCENE_EVENT("components/lifecycle/LifecycleComponents.h", MultipleParticlesListener, onComplete),
        SCENE_EVENT("components/lifecycle/LifecycleComponents.h", MultipleParticlesListener, onStop),
        SCENE_EVENT("components/lifecycle/LifecycleComponents.h", ListInstantiator, onInstantiated),
        SCENE_EVENT("components/quick/AlphaFader.h", AlphaFader<Engine::UI::Graphic>, onStart),
        SCENE_EVENT("components/quick/AlphaFader.h", AlphaFader<Engine::UI::Graphic>, onComplete),
        SCENE_EVENT("components/quick/AlphaFader.h", AlphaFader<Engine::Render::SpriteRenderer>, onStart),
        SCENE_EVENT("components/quick/AlphaFader.h", AlphaFader<Engine::Render::SpriteRenderer>, onComplete),
        SCENE_EVENT("components/quick/AlphaFader.h", AlphaFader<Engine::UI::CanvasGroup>, onStart),
        SCENE_EVENT("components/quick/AlphaFader.h", AlphaFader<Engine::UI::CanvasGroup>, onComplete),
        SCENE_EVENT("components/quick/Glider.h", Glider, onStart),
        SCENE_EVENT("components/quick/Glider.h", Glider, onComplete),
        SCENE_EVENT("components/quick/QuickTimer.h", QuickTimer, onStart),
        SCENE_EVENT("components/quick/QuickTimer.h", QuickTimer, onComplete),
        SCENE_EVENT("components/quick/Zoomer.h", Zoomer, onStart),
        SCENE_EVENT("components/quick/Zoomer.h", Zoomer, onComplete),
        SCENE_EVENT("economy/parameters/ParameterListener.h", Vesk::ParameterListener, onChanged),
        SCENE_EVENT("presentation/input/InteractiveTapTarget.h", ::InteractiveTapTarget, onTapped),
        SCENE_EVENT("presentation/speedup/Activators.h", ::GeneratorActivatorEvent, onGeneratorEvent),
        SCENE_EVENT("presentation/speedup/Activators.h", ::GeneratorActivatorEvent, onInstantEvent),
        SCENE_EVENT("presentation/speedup/RoomSpeedUpListener.h", ::RoomSpeedUpListener, onSpeedChanged),
        SCENE_EVENT("presentation/stage/SimpleTimer.h", ::SimpleTimer, onBegin),
        SCENE_EVENT("presentation/stage/SimpleTimer.h", ::SimpleTimer, onComplete),
        SCENE_EVENT("presentation/world/WorldSetListener.h", ::WorldSetListener, listener),
        SCENE_EVENT("services/ads/VideoHandler.h", ::VideoHandler, onComplete),
        SCENE_EVENT("services/ads/VideoListener.h", ::VideoListener, listener),
        SCENE_EVENT("services/offers/OfferView.h", ::OfferView, onPurchased),
        SCENE_EVENT("services/offers/OfferView.h", ::OfferView, onExpired),
        SCENE_EVENT("services/store/PurchaseListener.h", ::PurchaseListener, onPurchased),
        SCENE_EVENT("services/vip/SubscriptionView.h", Vesk::SubscriptionView, onNewDailyReward),
        SCENE_EVENT("services/vip/SubscriptionView.h", Vesk::SubscriptionView, onNewWeeklyReward),
        SCENE_EVENT("stages/man/CharityStage.h", ::CharityThrowingObject, onThrowEvent),
        SCENE_EVENT("stages/woman/BeachWalkStage.h", ::BeachWalkTrigger, onTrigger),
        SCENE_EVENT("stages/woman/BeachWalkStage.h", ::BeachWalkTrigger, onTriggerReset),
        SCENE_EVENT("stages/woman/DesignerStage.h", ::DesignerStageController, displayEvent),
        SCENE_EVENT("stages/woman/DesignerStage.h", ::DesignerAnimEvent, onHoldDress),
        SCENE_EVENT("stages/woman/DesignerStage.h", ::DesignerAnimEvent, onDoneDisplay),
        SCENE_EVENT("stages/woman/WomanHighTechStage.h", ::WomanHighTechAnimEvent, pressEvent),
        SCENE_EVENT("ui/main/DeviceLayout.h", ::DeviceHandler, action),
        SCENE_EVENT("ui/main/MainScreenActivators.h", ::RoomBasedActivator, onChanged),
        SCENE_EVENT("ui/main/MainScreenActivators.h", ::TabBasedActivator, onChanged),
        SCENE_EVENT("ui/popups/AbstractPopupController.h", ::AbstractPopupController, events.onBeginShow),
        SCENE_EVENT("ui/popups/AbstractPopupController.h", ::AbstractPopupController, events.onShown),
        SCENE_EVENT("ui/popups/AbstractPopupController.h", ::AbstractPopupController, events.onPaused),
        SCENE_EVENT("ui/popups/AbstractPopupController.h", ::AbstractPopupController, events.onResumed),
        SCENE_EVENT("ui/popups/AbstractPopupController.h", ::AbstractPopupController, events.onResumedActive),
        SCENE_EVENT("ui/popups/AbstractPopupController.h", ::AbstractPopupController, events.onBeginDismiss),
        SCENE_EVENT("ui/popups/AbstractPopupController.h", ::AbstractPopupController, events.onDismissed),
        SCENE_EVENT("ui/widgets/Buttons.h", ::TapTapButton, onClick),
        SCENE_EVENT("ui/widgets/Buttons.h", ::ScaleButton, onClick),
        SCENE_EVENT("ui/widgets/ParticlesWrapper.h", ::ParticlesWrapper, onComplete),
        SCENE_EVENT("ui/widgets/ParticlesWrapper.h", ::ParticlesWrapper, onStop),
        SCENE_EVENT("ui/widgets/RippleBase.h", ::RippleButton, onClick),
        SCENE_EVENT("ui/widgets/WatchAdsGroup.h", ::WatchAdsGroup, passEvent),
    };
    return members;
}

}  // namespace

// The pairs come in table order and can repeat: the three AlphaFader instantiations give the
// header with "onStart" three times, while the template's header is one text. A comparison with
// DeclaredEventMembers() should therefore not count on equal numbers.
std::vector<std::pair<std::string, std::string>> CheckedEventMembers() {
    std::vector<std::pair<std::string, std::string>> members;
    for (const EventMember& m : EventMembers()) {
        // A header declares a nested member under its bare name, so only the part behind the last
        // dot is kept: "events.onShown" becomes "onShown".
        const std::size_t dot = m.member.rfind('.');
        members.emplace_back(m.header, dot == std::string::npos ? m.member : m.member.substr(dot + 1));
    }
    return members;
}

// Works in two passes over the headers. The first keeps the texts that mention SceneEvent< and
// collects the names that stand for such a type; the second looks for members declared with one of
// those names. The second cannot start earlier, since a kept header may use a name that a later
// one declares. A folder that does not exist adds nothing.
std::vector<std::pair<std::string, std::string>> DeclaredEventMembers(const std::filesystem::path& root,
                                                                      const std::vector<std::string>& folders) {
    std::vector<std::filesystem::path> headers;
    for (const std::string& folder : folders) {
        if (!std::filesystem::is_directory(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".h") headers.push_back(entry.path());
        }
    }
    // Sorted because directory iteration has no fixed order; the result then follows the path of
    // the header and, within it, the order of the lines.
    std::sort(headers.begin(), headers.end());
    std::vector<std::pair<std::string, std::string>> texts;
    // Grows into the alternatives of the member pattern below. It starts with the template written
    // out, and a line such as "using TapEvent = SceneEvent<int>;" adds "|TapEvent".
    std::string kinds = R"(SceneEvent<[^;]*>)";
    static const std::regex alias(R"(using\s+(\w+)\s*=\s*(?:Engine::)?SceneEvent<)");
    static const std::regex derived(R"(class\s+(\w+)\s*:\s*public\s+(?:Engine::)?SceneEvent<)");
    for (const auto& path : headers) {
        const std::string file = std::filesystem::relative(path, root).generic_string();
        if (file == "platform/core/SceneEvent.h") continue;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("SceneEvent<") == std::string::npos) continue;
        texts.emplace_back(file, text.str());
        for (const std::regex* r : {&alias, &derived}) {
            // The regex iterators point into the string they search, so this must be the stored
            // copy. A fresh text.str() would be a temporary that is gone before the loop has
            // finished with it.
            const std::string& body = texts.back().second;
            for (auto it = std::sregex_iterator(body.begin(), body.end(), *r); it != std::sregex_iterator(); ++it) {
                kinds += "|" + (*it)[1].str();
            }
        }
    }
    // Matches a declaration that stands on one line and ends right after the name.
    // "std::optional<SceneEvent<float>> onFloatEvent;" gives onFloatEvent; a declaration with an
    // initialiser does not match, nor does a function that returns an event, because the name must
    // be followed by the semicolon.
    const std::regex member(R"(^\s*(?:std::optional<)?(?:Engine::)?(?:)" + kinds + R"()>?\s+(\w+)\s*;)");
    std::vector<std::pair<std::string, std::string>> members;
    for (const auto& [file, body] : texts) {
        std::istringstream lines(body);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, member)) members.emplace_back(file, m[1]);
        }
    }
    return members;
}

namespace {

// Tries the component against the whole table, because it can match several rows: one class often
// has more than one event, and rows for its base classes fit as well.
void CheckEvents(Engine::Component& component, std::vector<std::string>& errors) {
    for (const EventMember& member : EventMembers()) {
        const auto handlers = member.handlers(component);
        // No value means that the row is for another class, which is no error.
        if (!handlers) continue;
        for (const Engine::SceneHandler& handler : *handlers) {
            // A handler that carries no failure text has nothing to report. For the others the
            // line joins the object's path, the class, the member and the method called, and ends
            // with the failure as the handler words it.
            if (handler.failure.empty()) continue;
            errors.push_back(PathOf(component) + ": " + ClassNameOf(component) + "." + member.member +
                             " calls \"" + handler.method + "\": " + handler.failure);
        }
    }
}

// ---- data binders ----

// The type a binding's converter gives, none when it passes the value on unchanged.
std::optional<std::type_index> ConvertedType(DataConverter::Type type) {
    using T = DataConverter::Type;
    // CheckMember() compares types exactly, so each case must give the very type that a fitting
    // member has. Int gives std::int32_t, for example, and is then reported for a member of type
    // std::int64_t.
    switch (type) {
        // The string kinds differ in the text they make, not in its type.
        case T::String:
        case T::LowerCaseString:
        case T::UpperCaseString:
        case T::CapitalizedString:
            return typeid(std::string);
        case T::Int:
            return typeid(std::int32_t);
        case T::Long:
            return typeid(std::int64_t);
        case T::Float:
            return typeid(float);
        case T::Double:
            return typeid(double);
        case T::Bool:
        case T::NotBool:
            return typeid(bool);
        case T::Objects:
            return typeid(std::vector<Engine::Any>);
        // A kind without a case gives none. CheckBinder() then falls back on the type it has read
        // along the path, and the other callers leave the comparison out.
        default:
            return std::nullopt;
    }
}

// The type a resolved member takes when written, none when it takes no value.
std::optional<std::type_index> TakenType(const DataBinder::Wrapper& wrapper) {
    if (wrapper.fieldInfo) return wrapper.fieldInfo->ValueType();
    // A property that cannot be written gives none, which CheckMember() reports as a member that
    // takes no value. The explicit std::optional gives both arms of the ?: a common type.
    if (wrapper.propertyInfo) return wrapper.propertyInfo->CanWrite() ? std::optional(wrapper.propertyInfo->ValueType()) : std::nullopt;
    if (wrapper.methodInfo) return wrapper.methodInfo->ParameterType();
    return std::nullopt;
}

// The word "none" shows up in reports when a path goes on behind a step whose type is not known.
std::string NameOf(std::optional<std::type_index> type) { return type ? Engine::TypeNameOf(*type) : "none"; }

// The tests build on each other: an object to write to, a member of that name, a member that takes
// a value, and a fitting type. The first that fails adds its line and returns, so one call adds at
// most one line. `given` without a value means that the type written is not known, and then only
// the last test is left out.
void CheckMember(const std::string& item, const DataBinder::Member& target, std::optional<std::type_index> given,
                 const Names& names, std::vector<std::string>& errors) {
    Engine::Object* object = target.target.Get();
    if (!object) {
        errors.push_back(item + " writes \"" + target.member + "\" without a target object");
        return;
    }
    // The object's own text is used here, so this has to come after the null test.
    const std::string written = "\"" + target.member + "\" of " + object->LogContextText();
    const Engine::ClassInfo* targetClass = names.known(object->TypeFullName());
    // Init() resolves the member in place, while `target` is const and belongs to the scene. The
    // check therefore works on a clone, whose wrapper TakenType() reads further down.
    DataBinder::Member member = target.Clone();
    // A class that names.known does not know is not resolved at all and gets the same line as an
    // unknown member. That way a class which the caller's lookup leaves out shows up here.
    if (targetClass) member.Init();
    if (!targetClass || !member.IsValid()) {
        errors.push_back(item + " writes " + written + ": " + object->TypeFullName() + " has no member \"" +
                         target.member + "\"");
        return;
    }
    const std::optional<std::type_index> taken = TakenType(member.wrapper);
    if (!taken) {
        errors.push_back(item + " writes " + written + ", which takes no value");
        return;
    }
    // A member of type Any is not tied to one type, so there is nothing to compare.
    if (*taken == typeid(Engine::Any) || !given) return;
    // The types must be equal; a conversion that C++ would do by itself does not count. A
    // converter of kind Int on a float member is reported.
    if (*given != *taken) {
        errors.push_back(item + " writes " + written + ": the converter gives " + NameOf(given) +
                         ", the member takes " + NameOf(taken));
    }
}

// Follows the data from the provider to the member written. The provider gives the starting type,
// each name of the path leads to the next type, the converter may replace the last one, and
// CheckMember() compares the outcome with what the target takes.
void CheckBinder(DataBinder& binder, const Names& names, std::vector<std::string>& errors) {
    const std::string where = PathOf(binder) + ": DataBinder";
    // The cast gives null both for an empty reference and for an object that is no data provider;
    // the message below tells the two apart.
    auto* provider = dynamic_cast<IDataProvider*>(binder.provider.Get());
    if (!provider) {
        errors.push_back(where + (binder.provider ? " has a provider that is not a data provider"
                                                  : " has no provider"));
        // Without a provider there is no type to start a path from, so the binder's targets are
        // not looked at.
        return;
    }
    const std::optional<std::type_index> dataType = provider->GetDataType();
    // The index becomes part of the report, counted from 0, to tell the targets of one binder
    // apart.
    for (std::size_t i = 0; i < binder.targets.size(); ++i) {
        const DataBinder::BindingTarget& target = binder.targets[i];
        const std::string item = where + " target " + std::to_string(i);
        // The path, walked as the binder walks it: a name that resolves to nothing ends it there.
        std::optional<std::type_index> type = dataType;
        bool walked = true;
        std::string path;
        for (const std::string& name : target.paths) {
            // Holds the path as far as it has been walked. For the names "reward" and "amount", a
            // failure at the second is reported as "reward.amount", together with the type in
            // which "amount" was looked for.
            path += (path.empty() ? "" : ".") + name;
            // The type is mapped by BindableObjects::ObjectType() before its class is looked up,
            // while Init() below is given the type as it was read. A step without a type leaves no
            // class to ask, and the name is then reported.
            const Engine::ClassInfo* info = type ? names.known(Engine::TypeNameOf(BindableObjects::ObjectType(*type))) : nullptr;
            DataBinder::Wrapper wrapper;
            // Init() gives the type of the value behind the name, which is where the next name is
            // looked up. The wrapper is new for each name, so nothing is carried over from the
            // step before.
            const std::optional<std::type_index> next = info ? wrapper.Init(type, name) : std::nullopt;
            if (!info || !wrapper.IsValid()) {
                errors.push_back(item + " reads \"" + path + "\": " + NameOf(type) + " has no member \"" + name + "\"");
                walked = false;
                // Later names have no type to be looked up in, so a broken path gives one line and
                // not one per name left.
                break;
            }
            // After the last name this is the type of the value read. With an empty path the loop
            // does not run, and the type stays that of the provider's data.
            type = next;
        }
        // The converter's type goes first, since it decides what is written whatever the path has
        // read. It is known even when the path is broken.
        std::optional<std::type_index> given = ConvertedType(target.converter.type);
        // Passed on as read: known only when the path was walked to a value of a fixed type.
        if (!given && walked && type && *type != typeid(Engine::Any)) given = type;
        // The target is checked after a broken path too, so one item can give a line for its
        // reading side and another for its writing side.
        CheckMember(item, target.target, given, names, errors);
    }
}

// A DataBinder.Member that another component writes (`given`: the type of the value it writes,
// none when that is not fixed by the wiring).
void CheckOtherMember(Engine::Component& component, const std::string& what, const DataBinder::Member& member,
                      std::optional<std::type_index> given, const Names& names, std::vector<std::string>& errors) {
    // Puts the path, the class and the part of the component in front, so that the line reads like
    // those of a DataBinder target.
    CheckMember(PathOf(component) + ": " + ClassNameOf(component) + " " + what, member, given, names, errors);
}

// Covers the components that write through a DataBinder.Member without being a DataBinder. The
// tests are separate and not an else chain, so a class that fits more than one has each of its
// members checked.
void CheckWriters(Engine::Component& component, const Names& names, std::vector<std::string>& errors) {
    if (auto* formatter = dynamic_cast<Formatter*>(&component)) {
        // The type is fixed to std::string here and for LocaleToken, as neither passes a
        // converter; a target of another type is reported.
        CheckOtherMember(component, "target", formatter->target, typeid(std::string), names, errors);
    }
    if (auto* token = dynamic_cast<LocaleToken*>(&component)) {
        CheckOtherMember(component, "target", token->target, typeid(std::string), names, errors);
    }
    if (auto* localizable = dynamic_cast<Localizable*>(&component)) {
        for (std::size_t i = 0; i < localizable->targets.size(); ++i) {
            const auto& target = localizable->targets[i];
            // When the converter has no type of its own, the comparison is left out, but the
            // target must still exist and take a value.
            CheckOtherMember(component, "target " + std::to_string(i), target.target,
                             ConvertedType(target.converter.type), names, errors);
        }
    }
    if (auto* binder = dynamic_cast<Vesk::ParameterBinder*>(&component)) {
        CheckOtherMember(component, "target", binder->target, ConvertedType(binder->converter.type), names, errors);
    }
    if (auto* switcher = dynamic_cast<Switcher*>(&component)) {
        // Loops over the addresses of the two lists, so that the same code serves both and the
        // lists are not copied. The pointer also tells which list it is, and the report says
        // "onStates 0" or "offStates 0".
        for (const auto* states : {&switcher->onStates, &switcher->offStates}) {
            const std::string list = states == &switcher->onStates ? "onStates " : "offStates ";
            for (std::size_t i = 0; i < states->size(); ++i) {
                const Switcher::Binder& binder = (*states)[i];
                CheckOtherMember(component, list + std::to_string(i), binder.target, ConvertedType(binder.converter.type),
                                 names, errors);
            }
        }
    }
}

// ---- clip events ----

// Every event of every clip the animator's controller plays (after overrides) reaches a receiver
// on the animator's own object, the one object the animator delivers it to.
void CheckClipEvents(Engine::Animation::Animator& animator, std::vector<std::string>& errors) {
    const Engine::Animation::RuntimeAnimatorController* controller = animator.runtimeAnimatorController();
    Engine::SceneObject* object = animator.sceneObject();
    // An animator without a controller has no clips to ask for, and without an object there is
    // nothing that could receive an event.
    if (!controller || !object) return;
    for (const Engine::Animation::AnimationClip* clip : controller->animationClips()) {
        for (const Engine::Animation::AnimationEvent& event : clip->events) {
            // The receiver is looked up by the event's function name alone; the value that the
            // event carries plays no part in this check.
            if (Engine::Animation::ClipEvents::HasReceiver(*object, event.functionName)) continue;
            const std::string file = clip->resourceName().empty() ? "made by code" : clip->resourceName() + ".json";
            errors.push_back(PathOf(animator) + ": Animator plays the clip " + file + ", whose event \"" +
                             event.functionName + "\" no component of the object receives");
        }
    }
}

// ---- sprites, icons and fonts ----

void CheckSpriteName(const std::string& where, const std::string& sprite, const Names& names,
                     std::vector<std::string>& errors) {
    using namespace Engine::Desktop;
    // An empty name means that no sprite is named, which is allowed. For the rest the prefix
    // decides which lookup applies, and each prefix branch returns, so that a prefixed name does
    // not end up in the sprite registry below.
    if (sprite.empty()) return;
    if (sprite.starts_with(kIconPrefix)) {
        // The lookup is given the name without its prefix, while the report shows it as it was
        // written.
        if (!names.icon(std::string_view(sprite).substr(kIconPrefix.size()))) {
            errors.push_back(where + " names the icon \"" + sprite + "\", which the icon font does not have");
        }
        return;
    }
    if (sprite.starts_with("art:")) {
        // The 4 is the length of "art:". With the lookup of Shipped(), "art:Shop/Coin" asks for
        // the file Art/Shop/Coin.svg.
        if (!names.picture(std::string_view(sprite).substr(4))) {
            errors.push_back(where + " names the picture \"" + sprite + "\", which is not in resources/Art");
        }
        return;
    }
    if (sprite.starts_with("emoji:")) {
        // "emoji:" has 6 characters, so a size of 6 means that nothing follows. Which character
        // follows is not checked.
        if (sprite.size() == 6) errors.push_back(where + " names an emoji without a character");
        return;
    }
    const std::shared_ptr<Engine::UI::Sprite> asset = Engine::UI::Sprite::Find(sprite);
    if (!asset) {
        errors.push_back(where + " names the sprite \"" + sprite + "\", which is not registered");
        return;
    }
    // A registered sprite can itself name a glyph, and that name has to exist in the icon font as
    // well. A sprite without a glyph ends here with no line.
    if (asset->glyph() && !names.icon(*asset->glyph())) {
        errors.push_back(where + " names the sprite \"" + sprite + "\", whose glyph \"" + *asset->glyph() +
                         "\" the icon font does not have");
    }
}

void CheckFont(const std::string& where, const std::string& font, const Names& names, std::vector<std::string>& errors) {
    // An empty font name is not passed over, as an empty sprite name is; the lookup decides about
    // it.
    if (!names.font(font)) errors.push_back(where + " names the font \"" + font + "\", which the game does not draw");
}

}  // namespace

// Sets the lookups for pictures, icons and fonts to what the game ships with. `known` is not
// touched and keeps what Names gives it.
Names Shipped(const std::filesystem::path& resources) {
    Names names;
    const std::filesystem::path art = resources / "Art";
    // The folder is captured by value, because the function is called long after `art` has gone
    // out of scope.
    names.picture = [art](std::string_view name) {
        // The test for an empty name comes first; the path would otherwise be that of a file
        // called just ".svg".
        return !name.empty() && std::filesystem::is_regular_file(art / (std::string(name) + ".svg"));
    };
    // A code point of 0 stands for a name that the icon font does not have.
    names.icon = [](std::string_view name) { return Engine::Desktop::IconCodePoint(name) != 0; };
    // The desktop back end draws every text in one family; a text names it as its default does.
    names.font = [](std::string_view name) { return name == "DejaVuSans"; };
    return names;
}

// Reads the live objects, so the scenes must be loaded before the call. The tests below are
// independent of each other, because a component can fit several of them, and the lines of one
// component stay together in the result.
std::vector<std::string> Scene(const Names& names) {
    std::vector<std::string> errors;
    // The argument true takes in inactive objects, so parts of the scene that are hidden at the
    // moment are checked as well.
    for (Engine::Component* component : Engine::Object::FindObjectsOfType<Engine::Component>(true)) {
        CheckEvents(*component, errors);
        if (auto* binder = dynamic_cast<DataBinder*>(component)) CheckBinder(*binder, names, errors);
        if (auto* animator = dynamic_cast<Engine::Animation::Animator*>(component)) CheckClipEvents(*animator, errors);
        CheckWriters(*component, names, errors);
        if (auto* image = dynamic_cast<Engine::UI::Image*>(component)) {
            CheckSpriteName(PathOf(*component) + ": Image", image->sprite(), names, errors);
        }
        if (auto* renderer = dynamic_cast<Engine::Render::SpriteRenderer*>(component)) {
            const auto& sprite = renderer->sprite();
            // A sprite that has its texture is left alone, whatever its name. Without one, only a
            // name with "art:" is looked up; other names are not treated as references here.
            if (sprite && !sprite->texture && sprite->name.starts_with("art:")) {
                CheckSpriteName(PathOf(*component) + ": SpriteRenderer", sprite->name, names, errors);
            }
        }
        if (auto* text = dynamic_cast<Engine::UI::Text*>(component)) {
            CheckFont(PathOf(*component) + ": Text", text->font(), names, errors);
        }
        if (auto* replace = dynamic_cast<FontReplace*>(component)) {
            CheckFont(PathOf(*component) + ": FontReplace", replace->font, names, errors);
        }
    }
    return errors;
}

// ---- popups asked for by class ----

std::vector<PopupRequest> PopupRequests(const std::filesystem::path& root, const std::vector<std::string>& folders) {
    // Matches a call such as Show<QuitGamePopup>( and captures the class, with its namespaces if
    // they are written. The word boundary keeps out a longer function name that ends in Show. The
    // search goes line by line, so the call has to stand on one line up to its opening
    // parenthesis.
    static const std::regex call(R"(\b(?:Show|ShowUnlessOpen)<\s*([A-Za-z_][A-Za-z0-9_:]*)\s*>\s*\()");
    std::vector<std::filesystem::path> files;
    for (const std::string& folder : folders) {
        if (!std::filesystem::is_directory(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<PopupRequest> requests;
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string line;
        // Counts each line read, from 1 as editors do, whether or not it holds a call. The report
        // can then point to "ui/main/Example.cpp:12".
        for (int number = 1; std::getline(in, line); ++number) {
            // Cuts the line at a line comment, so that a call which is commented out this way is
            // not taken for a request. Without a comment find() gives npos, and the whole line is
            // kept.
            const std::string code = line.substr(0, line.find("//"));
            for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it) {
                const std::string type = (*it)[1];
                // A template's own parameter is not a class the game asks for.
                if (type.size() == 1 || type.starts_with("typename")) continue;
                requests.push_back({std::filesystem::relative(path, root).generic_string() + ":" + std::to_string(number), type});
            }
        }
    }
    return requests;
}

// Asks the controllers that are loaded at the time of the call, so the result depends on the
// scenes that are open. Without a controller the list is empty.
std::vector<std::string> HeldPopups() {
    // As Show looks a class up: the controller's registry, else a popup of exactly that class on
    // its layer (not a run-time copy).
    std::vector<std::string> held;
    const auto controllers = Engine::Object::FindObjectsOfType<AbstractPopupController>(true);
    for (const Engine::ClassInfo* info : Engine::Reflection::AllClasses()) {
        // Popup's own ClassInfo and those of its subclasses come through here; whether a class is
        // held is decided per controller below.
        if (!info->IsAssignableTo(typeid(Popup))) continue;
        const bool found = std::any_of(controllers.begin(), controllers.end(), [&](AbstractPopupController* c) {
            // The registry is asked first. Only when it does not have the class are the popups
            // below the controller's object searched, inactive ones included.
            if (c->Registered(info->Type())) return true;
            for (Popup* popup : c->sceneObject()->GetComponentsInChildren<Popup>(true)) {
                // typeid on the object gives its actual class, so a derived popup does not count
                // as its base class. For the same reason IsAssignableTo() would not do here.
                if (std::type_index(typeid(*popup)) == info->Type() && !popup->IsInstance()) return true;
            }
            return false;
        });
        // The full name is stored because Popups() compares with FullName() too.
        if (found) held.push_back(info->FullName());
    }
    return held;
}

// Each request passes two tests: the class must be registered, and its name must be among `held`.
// A popup asked for in several places gives a line for each of them, so that every such place is
// named.
std::vector<std::string> Popups(const std::vector<PopupRequest>& requests, const std::vector<std::string>& held,
                                const Names& names) {
    std::vector<std::string> errors;
    for (const PopupRequest& request : requests) {
        std::string fullName = request.type;
        if (fullName.starts_with("::")) fullName.erase(0, 2);
        // Class names are registered with dots while the sources write "::", so "A::B::C" becomes
        // "A.B.C". The loop ends because a replaced pair is not put back.
        for (std::size_t at; (at = fullName.find("::")) != std::string::npos;) fullName.replace(at, 2, ".");
        const Engine::ClassInfo* info = names.known(fullName);
        if (!info) {
            errors.push_back(request.where + ": asks for the popup " + request.type + ", which is not a registered class");
            // The next test uses `info`, so an unregistered class must not get that far.
            continue;
        }
        // Compares the registered full name and not the text of the request, as HeldPopups()
        // builds its list from the same call.
        if (std::find(held.begin(), held.end(), info->FullName()) == held.end()) {
            errors.push_back(request.where + ": asks for the popup " + request.type +
                             ", which no popup controller of the game's scenes holds");
        }
    }
    return errors;
}

// ---- names inside the resource files ----

namespace {

// Goes down through objects and arrays and builds the place of the value on the way: the value of
// "icon" in the first entry of "rows" is reported as field 'rows[0].icon'. The first call passes
// an empty place, which is why the dot is left out there.
void CheckStrings(const std::string& file, const Json& json, const std::string& at, const Names& names,
                  std::vector<std::string>& errors) {
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) CheckStrings(file, value, at.empty() ? key : at + "." + key, names, errors);
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) CheckStrings(file, json[i], at + "[" + std::to_string(i) + "]", names, errors);
    } else if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        // Only these prefixes show that a text is meant as a reference. Other texts could be
        // anything from a title to a class name, so they are passed over without a line, as are
        // numbers, booleans and null.
        if (text.starts_with("icon:") || text.starts_with("art:")) {
            CheckSpriteName(file + ": field '" + at + "'", text, names, errors);
        }
    }
}

// For an animator controller, follows each state's clip to its own file and checks that this file
// is an animation clip. A state that names no clip is left out, since there is nothing to follow.
void CheckClips(const std::filesystem::path& resources, const std::string& file, const Json& fields, const Names& names,
                std::vector<std::string>& errors) {
    const auto layers = fields.find("layers");
    if (layers == fields.end() || !layers->is_array()) return;
    for (const Json& layer : *layers) {
        const auto states = layer.find("states");
        if (states == layer.end() || !states->is_array()) continue;
        for (const Json& state : *states) {
            const auto clip = state.find("clip");
            if (clip == state.end() || !clip->is_string()) continue;
            // The name is a path below the resources without its extension: "Stages/Walk" stands
            // for Stages/Walk.json.
            const std::string name = clip->get<std::string>();
            // Built before the file is opened, because both reports below start with it. A layer
            // or state without a name appears as "?".
            const std::string where = file + ": state '" + layer.value("name", std::string("?")) + "/" +
                                      state.value("name", std::string("?")) + "' plays the clip \"" + name + "\"";
            std::ifstream in(resources / (name + ".json"));
            // A file that cannot be opened gives a null value and one that is not valid JSON a
            // discarded value. Neither is an object, so one test covers both.
            const Json asset = in ? Json::parse(in, nullptr, false) : Json();
            if (!asset.is_object()) {
                errors.push_back(where + ", which is no resource file");
                continue;
            }
            const Engine::ClassInfo* info = names.known(asset.value("type", std::string()));
            // An unregistered class and a registered one of another kind get the same line. The
            // null test comes first because the second test uses the ClassInfo.
            if (!info || !info->IsAssignableTo(typeid(Engine::Animation::AnimationClip))) {
                errors.push_back(where + ", which is not an animation clip");
            }
        }
    }
}

}  // namespace

// Reads the assets from disk and needs no loaded scene. Each file is searched for icon and picture
// names, whatever its class is, and an animator controller also has its clips checked.
std::vector<std::string> Files(const std::filesystem::path& resources, const Names& names) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resources)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Keeps the order of the report independent of the order in which the directory is read.
    std::sort(files.begin(), files.end());
    std::vector<std::string> errors;
    for (const auto& path : files) {
        const std::string file = std::filesystem::relative(path, resources).generic_string();
        std::ifstream in(path);
        // Exceptions are turned off, so a broken file does not stop the run; it comes back as a
        // value that is not an object.
        const Json json = Json::parse(in, nullptr, false);
        if (!json.is_object()) continue;  // ReferenceCheck::Files reports it
        const auto fields = json.find("fields");
        if (fields == json.end()) continue;
        // This runs before the class is looked up, so the names in an asset of an unknown class
        // are checked too.
        CheckStrings(file, *fields, "", names, errors);
        const Engine::ClassInfo* info = names.known(json.value("type", std::string()));
        // A class that is not known is passed over without a line; ReferenceCheck::Files() is the
        // check that names it.
        if (info && info->IsAssignableTo(typeid(Engine::Animation::RuntimeAnimatorController)) && fields->is_object()) {
            CheckClips(resources, file, *fields, names, errors);
        }
    }
    return errors;
}

}  // namespace SceneNames
