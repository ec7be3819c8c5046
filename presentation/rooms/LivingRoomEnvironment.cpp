/*
 * Shows or hides furniture objects according to the selected living items, and tilts the camera
 * when an item is upgraded. An object either has its own item and follows that item's selection,
 * or is the default piece of a group and shows while nothing in the group is selected.
 * OnNewlyCreated sets the first state and subscribes to the items concerned, which are remembered
 * in selectionSources and upgradeSource so that Unsubscribe can undo exactly that.
 */
#include "presentation/rooms/LivingRoomEnvironment.h"

#include "economy/items/LivingLife.h"
#include "economy/items/Upgradable.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/rooms/LivingRoom.h"

ENGINE_REFLECT(LivingRoomObject) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnItemSelectionChanged);
    ENGINE_METHOD(SetAnimators);
}
ENGINE_REFLECT(LivingRoomObjectAnimator) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(LivingRoomEnvironment) { reflect.Base<Engine::Behaviour>(); }

RoomCameraPivot* LivingRoomEnvironment::SelfCamPivot() const { return GetComponentInChildren<RoomCameraPivot>(true); }

void LivingRoomEnvironment::OnNewlyCreated() {
    for (LivingRoomObject* object : RoomObjects()) object->OnNewlyCreated();
}

LivingRoomObject::~LivingRoomObject() { Unsubscribe(); }

// Both the group and the living environment must match, so an item of the same group in another
// environment does not hide this default piece.
bool LivingRoomObject::IsOfSameGroup(const LivingItem& other) const {
    return other.itemGroup == defaultItemGroup && other.LivingEnv() == defaultEnv.Get();
}

// For a default piece, one selected item is enough to hide it: in a group of three items it shows
// when none is selected and disappears as soon as any of them is.
bool LivingRoomObject::ShouldShow() {
    if (const LivingItem* own = item.Get()) return own->IsSelected();
    // With neither an item nor a group there is nothing to follow, so the object stays hidden.
    if (defaultItemGroup == LivingItemGroup::None) return false;
    LivingRoom* room = Room();
    const ::LivingLife* life = room ? room->LivingLife() : nullptr;
    // Without a living life no selection can be known, and the default piece is shown.
    if (!life) return true;
    for (const auto& candidate : life->SortedItems()) {
        if (candidate && IsOfSameGroup(*candidate) && candidate->IsSelected()) return false;
    }
    return true;
}

bool LivingRoomObject::AutoShow(bool animated) {
    const bool shown = ShouldShow();
    Show(shown, animated);
    return shown;
}

void LivingRoomObject::Show(bool b, bool animated) {
    sceneObject()->SetActive(b);
    // The animators' objects are switched on for an animated change and off for a silent one, such
    // as the first display in OnNewlyCreated.
    SetAnimators(animated);
}

void LivingRoomObject::SetAnimators(bool on) {
    for (LivingRoomObjectAnimator* animator : GetComponentsInChildren<LivingRoomObjectAnimator>(true)) {
        animator->sceneObject()->SetActive(on);
    }
}

void LivingRoomObject::Unsubscribe() {
    for (const auto& source : selectionSources) {
        if (LivingItem* s = source.Get()) s->OnSelectionChanged.Remove<&LivingRoomObject::OnItemSelectionChanged>(this);
    }
    // Emptied after the handlers are removed, so OnNewlyCreated can fill the list again without
    // keeping old sources.
    selectionSources.clear();
    if (LivingItem* s = upgradeSource.Get()) s->OnUpgraded.Remove<&LivingRoomObject::OnItemUpgraded>(this);
    upgradeSource = nullptr;
}

void LivingRoomObject::OnNewlyCreated() {
    AutoShow(false);
    // Clears earlier subscriptions first, so calling this again does not leave an item notifying
    // the object twice.
    Unsubscribe();
    if (LivingItem* own = item.Get()) {
        own->OnSelectionChanged.Add<&LivingRoomObject::OnItemSelectionChanged>(this);
        own->OnUpgraded.Add<&LivingRoomObject::OnItemUpgraded>(this);
        selectionSources.emplace_back(own);
        upgradeSource = own;
        // An object with its own item does not watch the rest of the group, since ShouldShow
        // decides from that item alone.
        return;
    }
    if (defaultItemGroup == LivingItemGroup::None) return;
    LivingRoom* room = Room();
    const ::LivingLife* life = room ? room->LivingLife() : nullptr;
    if (!life) return;
    for (const auto& candidate : life->SortedItems()) {
        if (LivingItem* c = candidate.Get(); c && IsOfSameGroup(*c)) {
            // Every item of the group is watched, not just the selected one, because selecting or
            // deselecting any of them can change the answer of ShouldShow.
            c->OnSelectionChanged.Add<&LivingRoomObject::OnItemSelectionChanged>(this);
            selectionSources.emplace_back(c);
        }
    }
}

void LivingRoomObject::OnItemUpgraded(Vesk::Upgradable& u) {
    // The item is cast to its Upgradable base before comparing addresses, so that both sides point
    // to the same part of the object.
    if (!needCameraTilt || &u != static_cast<Vesk::Upgradable*>(item.Get())) return;
    LivingRoom* room = Room();
    RoomCamera* rig = room ? room->roomCamera() : nullptr;
    if (!rig) return;
    // The tween's callbacks hold a Ref instead of a raw pointer, so they can check that the camera
    // still exists each time they run.
    Engine::Ref<RoomCamera> rigRef(rig);
    // Serves only as a key for this object's entry in CameraTransitioning and is not dereferenced,
    // so the callback can still use it after the object is gone.
    const void* voter = this;
    RoomCameraPivot* pivot = rig->TargetPivot();
    // Keeps the tween's end inside the pivot's range: with a range of -10 to 10, a cameraTiltX of
    // 15 gives 10. Without a target pivot the value is used as it is.
    const float target = pivot ? pivot->horzTiltRange.Clamp(cameraTiltX) : cameraTiltX;
    // Must come before the entry is set below. Killing the old tween runs its OnKill, which sets
    // this object's entry to false and would otherwise cancel the one for the new tween.
    tiltTween.Kill();
    rig->CameraTransitioning.SetItem(voter, true);
    tiltTween = Engine::Tween::Tweens::To<float>(
                    [rigRef] { return rigRef ? rigRef->PivotTiltValue().x : 0.0f; },
                    [rigRef](const float& x) {
                        // Changes x only and reads y afresh on each step, so vertical tilt set by
                        // something else during the tween is kept.
                        if (rigRef) rigRef->SetPivotTiltValues(x, rigRef->PivotTiltValue().y);
                    },
                    target, 0.1f)
                    .SetTarget(rig)
                    .OnKill([rigRef, voter] {
                        if (rigRef) rigRef->CameraTransitioning.SetItem(voter, false);
                    });
    rig->SetPivotTiltValues(cameraTiltX, rig->PivotTiltValue().y);
}
