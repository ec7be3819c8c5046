#pragma once
// ShopPopupContentBoost: the shop's boost tab; Init makes one entry per offer of ShopConfig, in
// order, replacing those of an earlier Init.
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/popups/ShopPopupBoostEntry.h"
#include "ui/popups/ShopPopupTabContent.h"

class ShopPopupContentBoost : public ShopPopupTabContent {
public:
    ShopPopupContentBoost() = default;
    ShopPopupContentBoost(const ShopPopupContentBoost& other)
        : ShopPopupTabContent(other), entryPrefab(other.entryPrefab), entryParent(other.entryParent), scrollRect(other.scrollRect) {}

    Engine::Ref<ShopPopupBoostEntry> entryPrefab;
    Engine::Ref<Engine::Transform> entryParent;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;

    void Init() override;
};
