#pragma once
// Tolvane::PopupManager: the scene singleton that stacks PopupBase popups over a dimmed background.
//
// - Becoming the singleton: remembers the background's authored alpha (bgAlpha), caches every
//   PopupBase below it (inactive ones too, hierarchy order) and closes everything at once.
// - ShowPopup(popup, opening): a live popup not already shown is opened on top (the previous top
//   HideOnOverlay), its manager set, the background updated; `opening` tells whether it was.
// - OnPopupClosed(popup): a closed top returns the one below it (activated, OnShown); a popup
//   below the top is only taken out of the stack.
// - The background is shown with the first popup, fading from alpha 0 to bgAlpha over 0.2 s, and
//   hidden at once with the last.
#include <functional>
#include <vector>

#include "components/popups/PopupBase.h"
#include "foundation/scene/SingletonMono.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace Tolvane {

class PopupManager : public SingletonMono<PopupManager> {
public:
    Engine::Ref<Engine::UI::Image> background;
    std::vector<Engine::Ref<PopupBase>> cachedPopups;
    std::vector<Engine::Ref<PopupBase>> shownPopups;
    float bgAlpha = 0.0f;

    PopupBase* CurrentPopup() const;

    template <class T>
    T* FindPopup(const std::function<bool(T*)>& pred = nullptr, bool allowRetry = true) {
        const auto test = [&pred](PopupBase* popup) {
            T* typed = dynamic_cast<T*>(popup);
            return pred ? pred(typed) : typed != nullptr;
        };
        if (cachedPopups.empty()) Recache();
        if (T* found = dynamic_cast<T*>(FindCached(test))) return found;
        if (!allowRetry) return nullptr;
        Recache();
        return dynamic_cast<T*>(FindCached(test));
    }

    template <class T>
    T* ShowPopup(bool& opening, const std::function<bool(T*)>& pred = nullptr) {
        T* popup = FindPopup<T>(pred, true);
        ShowPopup(popup, opening);
        return popup;
    }

    void ShowPopup(PopupBase* popup, bool& opening);
    void OnPopupClosed(PopupBase* popup);

    void Recache();
    void CloseAllImmediate();

protected:
    void OnNewSingletonInstance() override;

private:
    PopupBase* FindCached(const std::function<bool(PopupBase*)>& test) const;
    bool IsShown(const PopupBase* popup) const;
    void UpdateBackground();
};

}  // namespace Tolvane
