#pragma once
// The store over the shipped catalogue and the local purchasing platform in its automatic mode,
// with an executor, a button sound without a clip and the purchase events of the bus recorded.
#include <filesystem>
#include <string>
#include <vector>

#include "economy/settings/Settings.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/GlobalState.h"
#include "platform/sdk/PurchasingPlatform.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/executors/Executor.h"
#include "services/store/PurchaseHandler.h"
#include "services/store/Store.h"
#include "tests/support/UIFixture.h"
#include "ui/widgets/SoundManager.h"

namespace TestSupport {

class StoreFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
        MakeObjectWith<Executor>("Executors");
        MakeObjectWith<SoundManager>("Sounds");
        Listen();
    }
    void TearDown() override {
        Engine::Resources::ResetForTests();
        UIFixture::TearDown();
    }

    // The store's events are recorded by name (and product id).
    void Listen() {
        for (auto type : {Vesk::EventType::StoreInitialized, Vesk::EventType::PurchaseStart,
                          Vesk::EventType::PurchaseSuccess, Vesk::EventType::PurchaseFinish}) {
            Vesk::EventDispatcher::Instance().AddListener(
                type, Vesk::EventDispatcher::Handler(this, "record", [this](Vesk::EventType t, const Engine::Any& data) {
                    const std::string* id = data.TryGet<std::string>();
                    events.push_back(Name(t) + (id ? " " + *id : std::string()));
                }));
        }
    }

    static std::string Name(Vesk::EventType type) {
        switch (type) {
            case Vesk::EventType::StoreInitialized: return "StoreInitialized";
            case Vesk::EventType::PurchaseStart: return "PurchaseStart";
            case Vesk::EventType::PurchaseSuccess: return "PurchaseSuccess";
            case Vesk::EventType::PurchaseFinish: return "PurchaseFinish";
            default: return "other";
        }
    }

    // Grants are recorded by product id, as the economy's handler would receive them.
    void InstallGrants() {
        grantsInstalled = true;
        PurchaseHandler::PurchasesQueue.SetHandler([this](Inventory::Product* const& p) { grants.push_back(p->ID()); });
    }

    Store& StartStore() {
        Store::ListProducts();
        Store::Initialize();
        Step();
        return *Store::Instance();
    }
    // A fresh process over the same preferences and receipts, whose economy listens as before.
    Store& RestartStore() {
        Engine::GlobalState::ClearAll();
        Listen();
        if (grantsInstalled) InstallGrants();
        return StartStore();
    }
    void Buy(const std::string& id) {
        Store::Instance()->Purchase(id);
        Step();
    }
    Inventory::Product& Product(const std::string& id) { return *Inventory::Instance()->Find(id); }

    std::vector<std::string> events;
    std::vector<std::string> grants;
    bool grantsInstalled = false;
};

}  // namespace TestSupport
