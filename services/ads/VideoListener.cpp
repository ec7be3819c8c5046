/*
 * Turns advert availability events into one stored value and passes its changes on to data
 * bindings and to direct listeners. Enabling subscribes and then reads the current state, so a
 * change that happened while it was disabled is still picked up.
 */
#include "services/ads/VideoListener.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/runtime/Reflection.h"
#include "services/ads/Mediation.h"

ENGINE_REFLECT(VideoListener) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
}

namespace {
Vesk::EventDispatcher::Handler Handler(VideoListener* self) {
    return Vesk::EventDispatcher::Handler::Bind<&VideoListener::OnAdsChanged>(self);
}
}  // namespace

const std::vector<std::string>& VideoListener::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

void VideoListener::SetAvailable(bool available) {
    // An unset value is never equal, so the first call raises both events even for false. The
    // value is stored before they are raised, so a handler calling GetData reads the new one.
    if (_available && *_available == available) return;
    _available = available;
    OnDataChangedEvent.Invoke(this, 0xFFFF, BindableObjects::Box(this));
    listener.Invoke(available);
}

void VideoListener::OnAdsChanged(Vesk::EventType, const Engine::Any&) { SetAvailable(Mediation::IsRewardedAvailable()); }

void VideoListener::OnEnable() {
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::RewardedAvailabilityChanged, Handler(this), 0);
    SetAvailable(Mediation::IsRewardedAvailable());
}

void VideoListener::OnDisable() {
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::RewardedAvailabilityChanged, Handler(this));
}
