#pragma once
// Engine::UI::ScrollSnap: a horizontal pager on a scroll view: the active children of the scroll
// view's content are pages one viewport wide, side by side; a drag ends on a page.
//
// - Setup(): lays the pages out again (each page the viewport's width, the content as wide as
//   all pages) and keeps the current page in range; also run by itself when the number of pages
//   changes.
// - GoToPage(i): moves to page i (clamped): at once with instant (or a snapSpeed of 0), else
//   gliding, each frame covering snapSpeed x the frame time of the remaining distance;
//   currentPage() changes at the call and onPageChanged(page) is raised when it does.
// - A drag that ends faster than swipeVelocityThreshold (units per second) goes one page in the
//   drag's direction; otherwise to the nearest page.
// - pagination (optional): its i-th child stands for page i; a Toggle on it is set on for the
//   current page and off for the others (without notifying), else the child's activity
//   follows.
// Needs a ScrollRect on the same object (added before this component).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

class ScrollRect;

class ScrollSnap : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
public:
    ScrollSnap();
    ScrollSnap(const ScrollSnap& other);
    ~ScrollSnap() override;

    SceneEvent<int> onPageChanged;

    RectTransform* pagination() const { return pagination_.Get(); }
    void SetPagination(RectTransform* pagination) { pagination_ = pagination; }
    int startingPage() const { return startingPage_; }
    void SetStartingPage(int page) { startingPage_ = page; }
    float snapSpeed() const { return snapSpeed_; }
    void SetSnapSpeed(float speed) { snapSpeed_ = speed; }
    float swipeVelocityThreshold() const { return swipeVelocityThreshold_; }
    void SetSwipeVelocityThreshold(float value) { swipeVelocityThreshold_ = value; }

    ScrollRect* scrollRect() const;
    RectTransform* content() const;
    int pageCount() const;
    int currentPage() const { return currentPage_; }
    bool isMoving() const { return moving_; }

    void Setup();
    void GoToPage(int page, bool instant = false);
    void NextPage() { GoToPage(currentPage_ + 1); }
    void PreviousPage() { GoToPage(currentPage_ - 1); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float PageWidth() const;
    float PagePosition(int page) const;
    void SetCurrent(int page);
    void ShowPagination();

    Ref<RectTransform> pagination_;
    int startingPage_ = 0;
    float snapSpeed_ = 10.0f;
    float swipeVelocityThreshold_ = 200.0f;
    int currentPage_ = 0;
    int laidOutPages_ = -1;
    float laidOutWidth_ = -1.0f;
    bool moving_ = false;
    bool dragging_ = false;
    float target_ = 0.0f;
    float dragStartX_ = 0.0f;
};

}  // namespace Engine::UI
