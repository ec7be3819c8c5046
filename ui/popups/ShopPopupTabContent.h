#pragma once
// ShopPopupTabContent: the base of the shop's three tab pages.
#include "ui/main/TabGroup.h"

class ShopPopupTabContent : public TabContent {
public:
    ShopPopupTabContent() = default;
    ShopPopupTabContent(const ShopPopupTabContent& other) : TabContent(other) {}
};
