/*
 * Fills the boost tab by clearing everything under entryParent and instantiating entryPrefab once
 * per configured offer, each copy receiving its offer through SetData.
 */
#include "ui/popups/ShopPopupContentBoost.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/ShopConfig.h"

ENGINE_REFLECT(ShopPopupContentBoost) { reflect.Base<ShopPopupTabContent>(); }

void ShopPopupContentBoost::Init() {
    Engine::Transform* parent = entryParent.Get();
    if (!parent) return;
    std::vector<Engine::SceneObject*> old;
    // The children are gathered before any is destroyed, because immediate destruction would
    // change the child list while it is being indexed.
    for (int i = 0; i < parent->childCount(); ++i) old.push_back(parent->GetChild(i)->sceneObject());
    for (Engine::SceneObject* child : old) Engine::Object::DestroyImmediate(child);
    const ShopConfig* config = ShopConfig::Instance();
    const ShopPopupBoostEntry* prefab = entryPrefab.Get();
    if (!config || !prefab) return;
    for (const ShopConfig::Entry& entry : config->entries) {
        ShopPopupBoostEntry* made = Engine::Object::Instantiate(*prefab, parent);
        made->SetData(entry);
    }
}
