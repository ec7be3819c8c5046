/*
 * Passes positions between interface elements through one static event and one static set of
 * requested channel names. A receiver puts its channel into the set when enabled; a broadcaster of
 * that channel sees it in LateUpdate, erases it and raises the event with itself as the argument.
 * Receivers then filter by channel and copy coordinates. The request is what gets a position to a
 * receiver enabled after the source last moved.
 */
#include "ui/main/UILocationBroadcaster.h"

#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/RectTransform.h"

ENGINE_REFLECT(UILocationBroadcaster) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(channel);
    ENGINE_FIELD(broadcastOnEnable);
}

ENGINE_REFLECT(UILocationReceiver) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(channel);
    ENGINE_FIELD(useLocalPosition);
}

namespace {

// A lambda cannot be compared, so receiver and key together identify the subscription; Add and
// every Remove must pass the same pair.
constexpr const char* kReceiveKey = "UILocationReceiver.Receive";

}  // namespace

Engine::Event<UILocationBroadcaster*>& UILocationBroadcaster::OnTransformChanged() {
    static Engine::Event<UILocationBroadcaster*> event;
    return event;
}

std::set<std::string>& UILocationBroadcaster::RequestedChannels() {
    static std::set<std::string> channels;
    return channels;
}

void UILocationBroadcaster::OnEnable() {
    if (broadcastOnEnable) Broadcast();
}

void UILocationBroadcaster::LateUpdate() {
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(transform());
    // A rectangle marks its own changes; a plain transform is compared with where it last was.
    const bool moved = (rect && rect->hasChanged()) || transform()->position() != lastPosition || !broadcastOnce;
    // Until the first broadcast `moved` is true whatever lastPosition holds.
    if (moved || RequestedChannels().contains(channel)) Broadcast();
}

void UILocationBroadcaster::Broadcast() {
    if (auto* rect = dynamic_cast<Engine::UI::RectTransform*>(transform())) rect->SetHasChanged(false);
    lastPosition = transform()->position();
    broadcastOnce = true;
    // Erased before the event goes out, so a request made by a listener during Invoke survives
    // until the next LateUpdate.
    RequestedChannels().erase(channel);
    OnTransformChanged().Invoke(this);
}

// The subscribed lambda holds a bare `this`, so it must not outlive the receiver.
UILocationReceiver::~UILocationReceiver() { UILocationBroadcaster::OnTransformChanged().Remove(this, kReceiveKey); }

void UILocationReceiver::OnEnable() {
    UILocationBroadcaster::OnTransformChanged().Remove(this, kReceiveKey);
    UILocationBroadcaster::OnTransformChanged().Add(this, kReceiveKey, [this](UILocationBroadcaster* from) { Receive(from); });
    if (requestOnEnable) UILocationBroadcaster::Request(channel);
}

void UILocationReceiver::OnDisable() { UILocationBroadcaster::OnTransformChanged().Remove(this, kReceiveKey); }

void UILocationReceiver::Receive(UILocationBroadcaster* broadcaster) {
    if (!broadcaster || broadcaster->channel != channel) return;
    Engine::Transform* source = broadcaster->transform();
    Engine::Transform* own = transform();
    // Starting from the own position keeps z and any switched-off axis: own (10, 20, 5) and source
    // (3, 7, 0) with only changeX give (3, 20, 5).
    Engine::Vector3 at = useLocalPosition ? own->localPosition() : own->position();
    const Engine::Vector3 from = useLocalPosition ? source->localPosition() : source->position();
    if (changeX) at.x = from.x;
    if (changeY) at.y = from.y;
    if (useLocalPosition) {
        own->SetLocalPosition(at);
    } else {
        own->SetPosition(at);
    }
}

const Engine::StaticState UILocationBroadcaster::staticState{"UILocationBroadcaster", [] {
    RequestedChannels().clear();
}};
