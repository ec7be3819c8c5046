#pragma once
// ShopScreens: the shop, settings, information, rating, world and VIP screens of the game
// scene and the openers that lead to them.
//
// - BuildMainPopups(main): on the main popup layer: "Shop Popup" (tabs Products, Boost and
//   Customize; the products tab lists the catalogue's diamond packs and the shop's IAP items, with
//   the boosters' section lower down; the boost tab builds its entries from ShopConfig), "Settings
//   Popup" (three switches, the version, the information button), "Game Info Popup", "Switch
//   World Req Popup", "Starter Pack Popup" (closing on its purchase through an EventListener at
//   the default priority) and the rating popup's five stars and two views.
// - BuildTopPopups(top): "Vip Popup" and "Vip Reward Popup" (claim buttons), each closing or
//   refreshing on PurchaseSuccess.
// - BuildOpeners(canvas): the settings button, the shop's "+" opener (0, 0), the booster opener
//   (0, 1), the starter-pack opener and the world buttons.
// - BuildServices(root): PurchaseEffects and the VipRewardTrigger with its SubscriptionView and
//   PurchaseSuccess listener.
#include "platform/core/SceneObject.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RatingPopup.h"
#include "ui/popups/SkinColorPopup.h"
#include "ui/popups/TopPopupController.h"

namespace ShopScreens {

void BuildMainPopups(PopupController& main);
void BuildRating(RatingPopup& rating, Engine::SceneObject* body);
void BuildSkinColor(SkinColorPopup& popup, Engine::SceneObject* body);
void BuildTopPopups(TopPopupController& top);
void BuildOpeners(Engine::SceneObject* canvas);
void BuildServices();

}  // namespace ShopScreens
