#pragma once
// Tolvane::PopupBase: a stand-alone popup with a short scale animation, shown and stacked by a
// PopupManager. (The game's own popups use the popup framework in ui/popups.)
//
// - Open(): activates the object, OnShowing(), scales from 0.85 to 1 over 0.1 s (back-out), then
//   OnShown().
// - Close(): OnHiding(), scales from 1 to 0.85 over 0.1 s (back-in), then deactivates the object,
//   OnHidden(), and tells its manager (when it still exists) OnPopupClosed.
// - HideOnOverlay(): deactivates and OnHidden(); ReturnFromOverlay(): activates and OnShown().
// - InitClose(): deactivates without callbacks. IsActive(): alive and its object active.
// The scale tweens target the popup's transform, so they die with it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace Tolvane {

class PopupManager;

class PopupBase : public Engine::Behaviour {
public:
    enum class ShowCause { Manual = 0, FromOverlaid = 1 };
    enum class HideCause { Manual = 0, ByOverlay = 1 };

    Engine::Ref<PopupManager> manager;

    bool IsActive() const;
    void InitClose();
    // A wait object for timed routines that ends once the popup is no longer active.
    class WaitUntilClosedInstruction : public Engine::CustomYieldInstruction {
    public:
        explicit WaitUntilClosedInstruction(const PopupBase* popup) : popup_(popup) {}
        bool keepWaiting() override;

    private:
        Engine::Ref<const PopupBase> popup_;
    };
    WaitUntilClosedInstruction WaitUntilClosed() const { return WaitUntilClosedInstruction(this); }

    void Open();
    void Close();
    void HideOnOverlay();
    void ReturnFromOverlay();

    virtual void OnShowing() = 0;
    virtual void OnShown() = 0;
    virtual void OnHiding() = 0;
    virtual void OnHidden() = 0;

protected:
    PopupBase() = default;
    PopupBase(const PopupBase&) = default;
};

}  // namespace Tolvane
