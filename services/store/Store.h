#pragma once
// Store: the one store of the process, the purchasing platform's listener. This is the part the
// economy reads: the store's existence (Instance, none before Initialize) and the VIP state.
//
// - Initialize(): creates the one store when there is none; its state starts as Initializing.
// - Vip(): the catalogue product "vip", looked up on first use and cached (looked up again while
//   it is not found). VipSubscribed: that product reports subscribed; false without a catalogue
//   or without a "vip" product.
// - ShouldShowAds(): whether adverts are shown to this player: true while "vip" is not
//   subscribed (no payments are counted yet).
// Main thread only.
#include <cstdint>
#include <memory>

#include "platform/runtime/Event.h"
#include "services/store/Inventory.h"

class Store {
public:
    enum class State : std::int32_t { Initializing = 0, Initialized = 1, InitializeFailed = 2 };

    static void Initialize();
    static Store* Instance() { return instance.get(); }
    static Inventory::Product* Vip();
    static bool ShouldShowAds();

    State CurrentState() const { return currentState; }
    bool Initialized() const { return currentState == State::Initialized; }
    bool Ready() const { return currentState != State::Initializing; }
    bool VipSubscribed() const;

    Engine::Event<Store&> StateChanged;

    // Forgets the store, as a fresh process would start.
    static void ResetForTests();

private:
    Store() = default;

    static inline std::unique_ptr<Store> instance;
    static inline Inventory::Product* _vip = nullptr;
    State currentState = State::Initializing;
};
