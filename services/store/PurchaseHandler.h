#pragma once
// PurchaseHandler: the static hand-off between the store and the economy.
//
// The store queues every completed purchase (a catalogue product) into PurchasesQueue and one
// empty item into InitializedQueue each time its initialisation ends, successfully or not. Items
// wait until the game scene's universe controller installs the handlers, and are then delivered
// in order (see Vesk::EventQueue: a product is never delivered twice). Main thread only.
#include "foundation/events/EventQueue.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/GlobalState.h"
#include "services/store/Inventory.h"

class PurchaseHandler {
public:
    PurchaseHandler() = delete;

    // Catalogue products live as long as the catalogue asset, that is for the whole process.
    static inline Vesk::EventQueue<Inventory::Product*> PurchasesQueue;
    static inline Vesk::EventQueue<Engine::Any> InitializedQueue;

    static void OnPurchased(Inventory::Product* product);
    static void OnStoreReady();

    // Joins the process-wide registry, whose clear drops the waiting items and the handlers.
    static const Engine::StaticState staticState;
};
