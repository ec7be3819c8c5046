/*
 * Turns a popup class into an object on this layer and hands it to the PopupContainer, which holds
 * the stack. Awake fills type2Popup from `popups`; Show looks there first, then among the layer's
 * children, and copies the popup found if it is a template or already on the stack. The container
 * reports back through its Listener, and those calls are forwarded to `events`. The back key goes
 * to the top popup alone.
 */
#include "ui/popups/AbstractPopupController.h"

#include "foundation/logging/Logger.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AbstractPopupController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(dismissPopupByBackey);
    ENGINE_FIELD(earlyPopupInstantiation);
    ENGINE_METHOD(DismissAll);
}

namespace {

constexpr const char* kTemplateSuffix = " (Template)";

}  // namespace

// A copy of a controller registers its own popups when it wakes.
AbstractPopupController::AbstractPopupController(const AbstractPopupController& other)
    : Engine::Behaviour(other),
      dismissPopupByBackey(other.dismissPopupByBackey),
      earlyPopupInstantiation(other.earlyPopupInstantiation),
      popups(other.popups),
      events(other.events) {}

// The container is cached as a Ref and looked up again if it was destroyed. Listener is set in the
// same step, so a container obtained here reports to this controller.
PopupContainer* AbstractPopupController::Container() {
    if (container) return container.Get();
    container = sceneObject()->GetComponent<PopupContainer>();
    // A layer built with the controller alone still gets its stack.
    if (!container) container = sceneObject()->AddComponent<PopupContainer>();
    if (container) container->Listener = this;
    return container.Get();
}

// Judges by where the object lives, and the order matters: anything below this layer is never a
// template, then anything without a loaded scene is one, and in a loaded scene only a child of an
// inactive parent is. An object at the root of a loaded scene therefore is not.
bool AbstractPopupController::IsTemplate(const Popup& popup) {
    const Engine::SceneObject* object = popup.sceneObject();
    // The layer's own popups are inactive too, but they are the layer's.
    if (object->transform()->IsChildOf(transform())) return false;
    const Engine::Scene* scene = object->scene();
    if (!scene || !scene->isLoaded()) return true;
    // The engine keeps templates as objects under a switched-off holder.
    const Engine::Transform* holder = object->transform()->parent();
    return holder && !holder->sceneObject()->activeInHierarchy();
}

// Puts the copy into type2Popup under the template's class, replacing the template if that was
// registered. The copy sits below the layer, so IsTemplate is false for it and the next Show uses
// it without copying again.
Popup* AbstractPopupController::FromTemplate(Popup& popup, bool early) {
    if (!early) Logger::Log(Engine::TypeNameOf(typeid(*this)), "{0} instantiate {1}", Engine::TypeNameOf(typeid(*this)), popup.name());
    const std::type_index type(typeid(popup));
    Engine::Transform* parent = Container() ? Container()->transform() : transform();
    Popup* made = Engine::Object::Instantiate(popup, parent);
    // A template named "Shop" gives "Shop (Template)".
    made->sceneObject()->SetName(popup.name() + kTemplateSuffix);
    // An early copy waits for its first Show, so it is hidden here; a late one goes from here
    // straight to the container's Show.
    if (early) {
        made->sceneObject()->SetActive(false);
        made->NotifyInstantiated();
    }
    type2Popup[type] = made;
    return made;
}

void AbstractPopupController::Register(Popup& popup) {
    if (earlyPopupInstantiation && IsTemplate(popup)) {
        FromTemplate(popup, true);
        return;
    }
    // With earlyPopupInstantiation off the template itself lands here, and its first Show swaps in
    // the copy.
    type2Popup[std::type_index(typeid(popup))] = &popup;
}

void AbstractPopupController::Awake() {
    anyController = this;
    // Called for its effect: the container exists and has its Listener before any popup is shown.
    Container();
    for (const Engine::Ref<Popup>& entry : popups) {
        if (Popup* popup = entry.Get()) Register(*popup);
    }
}

// A registered popup that has been destroyed reads as null, just like a missing one, so Show goes
// on to FindOnLayer.
Popup* AbstractPopupController::Registered(std::type_index type) const {
    auto found = type2Popup.find(type);
    return found == type2Popup.end() ? nullptr : found->second.Get();
}

Popup* AbstractPopupController::FindOnLayer(std::type_index type) {
    for (Popup* popup : sceneObject()->GetComponentsInChildren<Popup>(true)) {
        // Extra copies are passed over, so a short-lived one never becomes the registered popup. A
        // hit is stored, which spares the next request this walk.
        if (std::type_index(typeid(*popup)) == type && !popup->IsInstance()) {
            type2Popup[type] = popup;
            return popup;
        }
    }
    return nullptr;
}

Popup* AbstractPopupController::Show(std::type_index type, bool animated, const Engine::Any& data, bool dismissCurrent,
                                     bool pauseCurrent) {
    Popup* popup = Registered(type);
    if (!popup) popup = FindOnLayer(type);
    if (!popup) {
        Engine::Log::Error(Engine::Format("No popup of type {0} found on {1} ({2})", Engine::TypeNameOf(type), name(),
                                          Engine::TypeNameOf(typeid(*this))),
                           this);
        return nullptr;
    }
    PopupContainer* layer = Container();
    if (!layer) {
        Engine::Log::Error("The popup controller has no container", this);
        return nullptr;
    }
    // The template test comes first because a template must never go on the stack itself; its
    // fresh copy cannot be there yet and needs no second check.
    if (IsTemplate(*popup)) {
        popup = FromTemplate(*popup, false);
    } else if (layer->Contains(*popup)) {
        // The first Show of a class stacks the registered popup "Shop"; a second while it is open
        // stacks "Shop(Instance)". type2Popup keeps pointing to the original, so later copies are
        // taken from it and the names do not pile up.
        Popup* copy = Engine::Object::Instantiate(*popup, layer->transform());
        copy->SetIsInstance(true);
        copy->sceneObject()->SetName(popup->name() + "(Instance)");
        popup = copy;
    }
    layer->Show(*popup, animated, data, dismissCurrent, pauseCurrent);
    return popup;
}

Popup* AbstractPopupController::Show(Popup& popup, bool animated, const Engine::Any& data, bool dismissCurrent,
                                     bool pauseCurrent) {
    // What is shown is the popup registered for the class, so the returned pointer can differ from
    // the argument.
    if (IsTemplate(popup)) return Show(std::type_index(typeid(popup)), animated, data, dismissCurrent, pauseCurrent);
    if (PopupContainer* layer = Container()) layer->Show(popup, animated, data, dismissCurrent, pauseCurrent);
    return &popup;
}

void AbstractPopupController::DismissAll(bool animated) {
    // Walks `popups`, not type2Popup, so a popup whose class is not listed there stays open.
    for (const Engine::Ref<Popup>& entry : popups) {
        Popup* listed = entry.Get();
        if (!listed) continue;
        // A template stands for the copy registered under its class.
        Popup* popup = Registered(std::type_index(typeid(*listed)));
        if (!popup) popup = listed;
        PopupContainer* layer = Container();
        // Only what is on the stack: a popup never shown gets no hooks.
        if (layer && layer->Contains(*popup)) popup->Dismiss(animated, 0.2f);
    }
}

bool AbstractPopupController::HandleEscape() {
    if (!dismissPopupByBackey) return false;
    PopupContainer* layer = Container();
    Popup* top = layer ? layer->Current() : nullptr;
    if (!top) return OnNoPopupToDismiss();
    // A top popup that refuses the key ends the search; the popups beneath it are not asked.
    if (!top->dismissByBackey) return false;
    top->OnCloseByBackPhysics();
    return true;
}

// This and the six callbacks below only pass the call on: the container decides when each happens,
// and no state is kept here. The pointers come from references, so handlers get no null.
void AbstractPopupController::OnBeginShow(PopupContainer& layer, Popup& popup) { events.onBeginShow.Invoke(&layer, &popup); }
void AbstractPopupController::OnShown(PopupContainer& layer, Popup& popup) { events.onShown.Invoke(&layer, &popup); }
void AbstractPopupController::OnPaused(PopupContainer& layer, Popup& popup) { events.onPaused.Invoke(&layer, &popup); }
void AbstractPopupController::OnResumed(PopupContainer& layer, Popup& popup) { events.onResumed.Invoke(&layer, &popup); }
void AbstractPopupController::OnResumedActive(PopupContainer& layer, Popup& popup) {
    events.onResumedActive.Invoke(&layer, &popup);
}
void AbstractPopupController::OnBeginDismiss(PopupContainer& layer, Popup& popup) {
    events.onBeginDismiss.Invoke(&layer, &popup);
}
void AbstractPopupController::OnDismissed(PopupContainer& layer, Popup& popup) { events.onDismissed.Invoke(&layer, &popup); }
