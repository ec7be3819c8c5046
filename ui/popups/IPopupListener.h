#pragma once
// IPopupListener: an observer of one popup's lifecycle. The popup container is the only outside
// listener a popup ever has (it sets itself when it pushes the popup and clears itself when the
// popup leaves the stack); Popup::ListenerWrapper pairs the popup's own hooks with it.
#include "platform/runtime/Any.h"

class Popup;

class IPopupListener {
public:
    virtual ~IPopupListener() = default;

    virtual void OnBeginShow(Popup& popup, const Engine::Any& data, bool animated) = 0;
    virtual void OnShown(Popup& popup) = 0;
    virtual void OnBeginDismiss(Popup& popup, bool animated, float duration) = 0;
    virtual void OnDismissed(Popup& popup) = 0;
    virtual void OnPaused(Popup& popup) = 0;
    virtual void OnResumed(Popup& popup) = 0;
    virtual void OnResumedActive(Popup& popup) = 0;
};
