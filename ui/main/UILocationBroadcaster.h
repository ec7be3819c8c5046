#pragma once
// UILocationBroadcaster / UILocationReceiver: one interface element follows the position of
// another by a channel name.
// - A broadcaster, each frame (late, once the layout has moved things), raises OnTransformChanged
//   when its transform moved since its last broadcast or its channel was requested
//   (Request(channel)); the request is then taken off RequestedChannels. With broadcastOnEnable
//   it also broadcasts when enabled.
// - A receiver, while enabled, hears OnTransformChanged and, when enabled with requestOnEnable,
//   requests its channel. From a broadcaster of the same channel it copies x (changeX) and y
//   (changeY) into its own position, keeping its other coordinates: local positions with
//   useLocalPosition, else world positions.
// The channel requests are process-wide; the engine's reset empties them.
#include <set>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"

class UILocationBroadcaster : public Engine::Behaviour {
public:
    std::string channel;
    bool broadcastOnEnable = true;

    static Engine::Event<UILocationBroadcaster*>& OnTransformChanged();
    static std::set<std::string>& RequestedChannels();
    static void Request(const std::string& channel) { RequestedChannels().insert(channel); }
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Broadcast();

    bool broadcastOnce = false;
    Engine::Vector3 lastPosition;
};

class UILocationReceiver : public Engine::Behaviour {
public:
    ~UILocationReceiver() override;

    std::string channel;
    bool requestOnEnable = true;
    bool changeX = true;
    bool changeY = true;
    bool useLocalPosition = false;

    void Receive(UILocationBroadcaster* broadcaster);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
