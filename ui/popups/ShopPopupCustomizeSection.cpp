/*
 * Builds a paged scroll area out of lists of items. The scroll snap component leads to everything
 * else: its object carries the scroll rect whose content holds the pages, and it names the row for
 * the page indicators. LoadData empties both, fills them again from the prefabs, and only then has
 * the snap set itself up.
 */
#include "ui/popups/ShopPopupCustomizeSection.h"

#include "platform/core/Object.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/ScrollRect.h"
#include "presentation/custom/CustomizationView.h"

ENGINE_REFLECT(ShopPopupCustomizeSection) { reflect.Base<Engine::Behaviour>(); }

namespace {

// Copies the child list before destroying anything, because a list that shrinks during the loop
// would be misread: with three children, destroying index 0 and then index 1 would skip the middle
// one.
void DestroyChildren(Engine::Transform& parent) {
    std::vector<Engine::SceneObject*> children;
    for (int i = 0; i < parent.childCount(); ++i) children.push_back(parent.GetChild(i)->sceneObject());
    for (Engine::SceneObject* child : children) Engine::Object::DestroyImmediate(child);
}

}  // namespace

Engine::UI::RectTransform* ShopPopupCustomizeSection::ContentParent() const {
    Engine::UI::ScrollSnap* snap = scrollSnap.Get();
    Engine::UI::ScrollRect* scroll = snap ? snap->sceneObject()->GetComponent<Engine::UI::ScrollRect>() : nullptr;
    return scroll ? scroll->content() : nullptr;
}

void ShopPopupCustomizeSection::LoadData(const std::vector<Page>& data) {
    Engine::UI::RectTransform* content = ContentParent();
    Engine::UI::ScrollSnap* snap = scrollSnap.Get();
    // Leaves before anything is destroyed, so without a snap or content the old pages stay.
    if (!content || !snap) return;
    Engine::UI::RectTransform* pagination = snap->pagination();
    DestroyChildren(*content);
    if (pagination) DestroyChildren(*pagination);
    pages.clear();
    for (const Page& items : data) {
        if (!pagePrefab) break;
        Engine::SceneObject* page = Engine::Object::Instantiate(*pagePrefab.Get(), content);
        // Clears whatever the page prefab came with, so that a page holds just the cells added
        // below.
        DestroyChildren(*page->transform());
        for (Customization* item : items) {
            if (!itemPrefab) break;
            CustomizationView* cell = Engine::Object::Instantiate(*itemPrefab.Get(), page->transform());
            cell->SetCustomizatation(item);
        }
        page->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (pagination && paginatorPrefab) Engine::Object::Instantiate(*paginatorPrefab.Get(), pagination);
        pages.emplace_back(page);
    }
    snap->Setup();
    snap->GoToPage(0, true);
}
