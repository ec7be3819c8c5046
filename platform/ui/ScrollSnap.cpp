/*
 * Lays out the active children of a ScrollRect's content as pages side by side, each as wide as
 * the view, and eases the content to one of them. Setup records the page count and width it used,
 * and GoToPage and LateUpdate run it again when either differs. The end of a drag picks a page,
 * GoToPage sets the target and LateUpdate moves towards it, stopping the ScrollRect's own glide so
 * that the two do not compete.
 */
#include "platform/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace Engine::UI {

ScrollSnap::ScrollSnap() = default;
ScrollSnap::ScrollSnap(const ScrollSnap& other)
    : IEventSystemHandler(other),
      Behaviour(other),
      onPageChanged(other.onPageChanged),
      pagination_(other.pagination_),
      startingPage_(other.startingPage_),
      snapSpeed_(other.snapSpeed_),
      swipeVelocityThreshold_(other.swipeVelocityThreshold_) {}
ScrollSnap::~ScrollSnap() = default;

ScrollRect* ScrollSnap::scrollRect() const { return GetComponent<ScrollRect>(); }

RectTransform* ScrollSnap::content() const {
    ScrollRect* scroll = scrollRect();
    return scroll ? scroll->content() : nullptr;
}

int ScrollSnap::pageCount() const {
    RectTransform* c = content();
    if (!c) return 0;
    int count = 0;
    for (int i = 0; i < c->childCount(); ++i) {
        // activeSelf ignores the parents, so pages still count while the whole view is hidden.
        if (c->GetChild(i)->sceneObject()->activeSelf()) ++count;
    }
    return count;
}

float ScrollSnap::PageWidth() const {
    ScrollRect* scroll = scrollRect();
    return scroll ? scroll->viewBounds().width : 0.0f;
}

// Pages to the right need the content moved left: page 2 at width 300 is at -600.
float ScrollSnap::PagePosition(int page) const { return -static_cast<float>(page) * PageWidth(); }

void ScrollSnap::Setup() {
    RectTransform* c = content();
    if (!c) return;
    const float width = PageWidth();
    // Pinned to the left edge at full height, the content has x 0 on page 0, which PagePosition
    // relies on.
    c->SetAnchorMin({0.0f, 0.0f});
    c->SetAnchorMax({0.0f, 1.0f});
    c->SetPivot({0.0f, 0.5f});
    int index = 0;
    for (int i = 0; i < c->childCount(); ++i) {
        auto* page = dynamic_cast<RectTransform*>(c->GetChild(i));
        if (!page || !page->sceneObject()->activeSelf()) continue;
        page->SetAnchorMin({0.0f, 0.0f});
        page->SetAnchorMax({0.0f, 1.0f});
        page->SetPivot({0.0f, 0.5f});
        page->SetSizeDelta({width, 0.0f});
        // `index` skips inactive children, so they leave no gap: three pages of width 300 sit at
        // 0, 300 and 600.
        page->SetAnchoredPosition({static_cast<float>(index) * width, 0.0f});
        ++index;
    }
    c->SetSizeDelta({static_cast<float>(index) * width, 0.0f});
    laidOutPages_ = index;
    laidOutWidth_ = width;
    // The inner max keeps the upper bound at 0 when there are no pages, as std::clamp needs.
    const int page = std::clamp(currentPage_, 0, std::max(0, index - 1));
    c->SetAnchoredPosition({PagePosition(page), 0.0f});
    moving_ = false;
    SetCurrent(page);
    // SetCurrent returns early for an unchanged page, so the indicators are refreshed here as
    // well.
    ShowPagination();
}

void ScrollSnap::SetCurrent(int page) {
    if (page == currentPage_) return;
    // Set before the event, so a listener already reads the new page.
    currentPage_ = page;
    ShowPagination();
    onPageChanged.Invoke(page);
}

void ScrollSnap::ShowPagination() {
    RectTransform* p = pagination_.Get();
    if (!p) return;
    for (int i = 0; i < p->childCount(); ++i) {
        SceneObject* indicator = p->GetChild(i)->sceneObject();
        if (Toggle* toggle = indicator->GetComponent<Toggle>()) {
            toggle->SetIsOnWithoutNotify(i == currentPage_);
        } else {
            indicator->SetActive(i == currentPage_);
        }
    }
}

void ScrollSnap::GoToPage(int page, bool instant) {
    RectTransform* c = content();
    if (!c) return;
    // Must come before the target is set: Setup changes the page width and ends any running move.
    if (laidOutPages_ != pageCount() || laidOutWidth_ != PageWidth()) Setup();
    const int count = pageCount();
    page = std::clamp(page, 0, std::max(0, count - 1));
    if (ScrollRect* scroll = scrollRect()) scroll->StopMovement();
    target_ = PagePosition(page);
    if (instant || snapSpeed_ <= 0.0f) {
        c->SetAnchoredPosition({target_, c->anchoredPosition().y});
        moving_ = false;
    } else {
        moving_ = true;
    }
    // The page changes, and the event fires, when the move starts, not when it arrives.
    SetCurrent(page);
}

void ScrollSnap::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    moving_ = false;
    if (RectTransform* c = content()) dragStartX_ = c->anchoredPosition().x;
}

void ScrollSnap::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    RectTransform* c = content();
    ScrollRect* scroll = scrollRect();
    const float width = PageWidth();
    if (!c || width <= 0.0f) return;
    const float x = c->anchoredPosition().x;
    const float speed = scroll ? scroll->velocity().x : 0.0f;
    // The nearest page: x -430 at width 300 gives 1.43, so page 1. A fast swipe instead goes one
    // page from the current one in the drag's direction, however short it was; GoToPage clamps the
    // result.
    int page = static_cast<int>(std::lround(-x / width));
    if (std::abs(speed) >= swipeVelocityThreshold_ && std::abs(x - dragStartX_) > 0.0f) {
        page = currentPage_ + (x < dragStartX_ ? 1 : -1);
    }
    GoToPage(page);
}

void ScrollSnap::Start() {
    // Assigned directly, so a starting page within range raises no event.
    currentPage_ = startingPage_;
    Setup();
    GoToPage(startingPage_, true);
}

void ScrollSnap::LateUpdate() {
    if (laidOutPages_ != pageCount() || laidOutWidth_ != PageWidth()) Setup();
    RectTransform* c = content();
    if (!c || !moving_ || dragging_) return;
    if (ScrollRect* scroll = scrollRect()) scroll->StopMovement();
    const float x = c->anchoredPosition().x;
    // Covers a share of the remaining distance each frame; the cap at 1 prevents overshooting on a
    // long frame.
    const float step = std::min(1.0f, Time::unscaledDeltaTime() * snapSpeed_);
    float next = x + (target_ - x) * step;
    // Such easing only creeps closer, so the last half unit is jumped to end the move.
    if (std::abs(target_ - next) < 0.5f) {
        next = target_;
        moving_ = false;
    }
    c->SetAnchoredPosition({next, c->anchoredPosition().y});
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::ScrollSnap) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Setup);
    ENGINE_METHOD(NextPage);
    ENGINE_METHOD(PreviousPage);
}
