/*
 * Logs completed purchases and the end of store initialisation, and queues both.
 */
#include "services/store/PurchaseHandler.h"

#include "foundation/logging/Logger.h"

void PurchaseHandler::OnPurchased(Inventory::Product* product) {
    // A null product is logged with an empty id and is still queued.
    Logger::Log("PurchaseHandler", "OnPurchased({0})", product ? product->ID() : std::string());
    PurchasesQueue.Queue(product);
}

void PurchaseHandler::OnStoreReady() {
    Logger::Log("PurchaseHandler", "OnStoreReady");
    InitializedQueue.Queue(Engine::Any());
}

const Engine::StaticState PurchaseHandler::staticState{"PurchaseHandler", [] {
    PurchasesQueue = Vesk::EventQueue<Inventory::Product*>();
    InitializedQueue = Vesk::EventQueue<Engine::Any>();
}};
