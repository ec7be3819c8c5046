/*
 * Turns injected pointer, scroll and back-key input into handler calls on UI objects. The Inject
 * functions only queue events; ProcessFrame drains the queue, raycasts against the UI draw list,
 * updates the hover and then runs the press, release, drag or scroll logic. All of it works on one
 * shared PointerState, so there is a single pointer with a single event data object that handlers
 * receive by reference. Handlers may destroy objects, hence the Refs and the repeated liveness
 * checks between calls.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

namespace {

enum class InputKind { Down, Up, Move, Scroll, Back };

struct InputEvent {
    InputKind kind;
    Vector2 position;
    PointerButton button = PointerButton::Left;
    Vector2 scroll;
};

struct PointerState {
    std::vector<InputEvent> queue;
    // In order of enabling, the latest at the back; current() searches from there.
    std::vector<Ref<EventSystem>> systems;
    PointerEventData data;
    // Compared with the new chain in UpdateHover to find which objects were left and which were
    // entered.
    std::vector<Ref<SceneObject>> hovered;  // the hit object and its parents, leaf first
    bool known = false;                     // a position has been injected
    // Separate from queue so that a handler can inject input while this pass is iterating.
    std::vector<InputEvent> processing;     // the events of this frame's pass
    bool held = false;
    // Whether the latest press hit a UI element; it keeps its value while the pointer moves off
    // that element.
    bool startedOverUI = false;
    bool overUI = false;
    // This flag and the two below last for one frame: ProcessFrame clears them before it handles
    // input.
    bool wentDown = false;
    bool wentUp = false;
    bool backKey = false;
    float densityScale = 1.0f;
};

PointerState& State() {
    static PointerState state;
    return state;
}

// Without an active and enabled EventSystem, handlers are not run, but the pointer state is still
// tracked.
bool Delivering() {
    return EventSystem::current() != nullptr;
}

// Behaviours must be active and enabled; a component that is not a Behaviour has no such state and
// needs only to be alive.
bool IsLiveHandler(Component* c) {
    if (!c || !c->IsAlive() || c->IsBeingDestroyed()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return true;
}

template <class I>
bool HasHandler(const SceneObject& object) {
    for (I* handler : object.GetComponents<I>()) {
        if (IsLiveHandler(dynamic_cast<Component*>(handler))) return true;
    }
    return false;
}

// Returns the nearest object, starting with the given one, that has a live handler of kind I. An
// object being destroyed ends the search with null instead of passing the event on to its parents.
template <class I>
SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->transform()->parent() ? o->transform()->parent()->sceneObject() : nullptr) {
        if (!o->IsAlive() || o->IsBeingDestroyed()) return nullptr;
        if (HasHandler<I>(*o)) return o;
    }
    return nullptr;
}

// Runs `call` on every live handler of kind I on the object; true when there was one.
template <class I>
bool Execute(SceneObject* object, const std::function<void(I&)>& call) {
    if (!object || !object->IsAlive() || object->IsBeingDestroyed() || !Delivering()) return false;
    // The handlers are collected as Refs before the first call, because a handler may add or
    // remove components on this object while the loop runs.
    std::vector<Ref<Component>> handlers;
    for (I* handler : object->GetComponents<I>()) handlers.emplace_back(dynamic_cast<Component*>(handler));
    bool any = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        // An earlier handler may have destroyed this one, its object, or the whole popup.
        if (!IsLiveHandler(c) || !object->IsAlive() || object->IsBeingDestroyed()) continue;
        any = true;
        // An exception is logged and goes no further, so the remaining handlers still run and the
        // caller can finish updating the pointer state.
        try {
            call(*dynamic_cast<I*>(c));
        } catch (const std::exception& e) {
            Log::Error(std::string("Pointer handler: ") + e.what(), c);
        } catch (...) {
            Log::Error("Pointer handler: unknown exception", c);
        }
    }
    return any;
}

// Returns the object that has the handler even when Execute ran nothing; ProcessPress records it
// as the pressed object.
template <class I>
SceneObject* ExecuteHierarchy(SceneObject* object, const std::function<void(I&)>& call) {
    SceneObject* handler = GetEventHandler<I>(object);
    Execute<I>(handler, call);
    return handler;
}

std::vector<Ref<SceneObject>> Chain(SceneObject* leaf) {
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = leaf; o; o = o->transform()->parent() ? o->transform()->parent()->sceneObject() : nullptr) {
        chain.emplace_back(o);
    }
    return chain;
}

bool Contains(const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void UpdateHover(const RaycastResult& hit) {
    PointerState& s = State();
    PointerEventData& data = s.data;
    data.pointerCurrentRaycast = hit;
    s.overUI = hit.isValid();
    // Same object as before: its parents are taken as unchanged too, and no events are sent.
    if (data.pointerEnter == hit.gameObject && data.pointerEnter) return;
    // A non-empty hovered list lets the code continue when the entered object is gone, so that its
    // surviving parents still receive their exit.
    if (!hit.gameObject && !data.pointerEnter && s.hovered.empty()) return;
    std::vector<Ref<SceneObject>> next = Chain(hit.gameObject.Get());
    const std::vector<Ref<SceneObject>> previous = s.hovered;
    // The state is replaced before handlers run, so they already see the new pointerEnter; the
    // loops use local copies. Moving from button A to button B in one panel sends exit to A and
    // enter to B, while the panel, being in both chains, gets neither.
    s.hovered = next;
    data.pointerEnter = hit.gameObject;
    for (const Ref<SceneObject>& old : previous) {
        if (!Contains(next, old)) {
            Execute<IPointerExitHandler>(old.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    for (const Ref<SceneObject>& now : next) {
        if (!Contains(previous, now)) {
            Execute<IPointerEnterHandler>(now.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
}

// Runs after every move while the pointer is held, including the repeated move of a resting
// pointer, so a started drag keeps receiving OnDrag with a zero delta.
void ProcessDrag() {
    PointerState& s = State();
    PointerEventData& data = s.data;
    SceneObject* drag = data.pointerDrag.Get();
    if (!drag || drag->IsBeingDestroyed()) return;
    if (!data.dragging) {
        const Vector2 moved = data.position - data.pressPosition;
        const float threshold = EventSystem::dragThresholdPixels();
        // Compares squares, which saves a square root. With a threshold of 10, a move of (6, 8)
        // gives 100 against 100 and starts the drag, since only smaller distances are held back.
        if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the call, so OnBeginDrag still sees dragging as false; ProcessRelease sends
        // OnEndDrag only once this is true.
        data.dragging = true;
    }
    // A drag cancels the press of an element that is not the dragged one (a button in a list).
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Tested again because the handlers called above may have destroyed the dragged object.
    if (data.pointerDrag) Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void ProcessMove(Vector2 position) {
    PointerState& s = State();
    PointerEventData& data = s.data;
    // The first known position has nothing to be measured from, so its delta is zero.
    data.delta = s.known ? position - data.position : Vector2::zero();
    data.position = position;
    s.known = true;
    // The hover comes first: presses, releases and scrolls use the raycast result it stores.
    UpdateHover(EventSystem::Raycast(position));
    if (s.held) ProcessDrag();
}

// Expects ProcessMove to have run for the same position, since it takes both the position and the
// hit from the event data.
void ProcessPress(PointerButton button) {
    PointerState& s = State();
    PointerEventData& data = s.data;
    data.button = button;
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    // Reset for each press before OnInitializePotentialDrag, where a handler may turn it off to
    // start dragging without the threshold.
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    s.held = true;
    s.wentDown = true;
    s.startedOverUI = data.pointerCurrentRaycast.isValid();
    SceneObject* over = data.pointerCurrentRaycast.gameObject.Get();
    SceneObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An element that handles clicks but not presses is still recorded as pressed, otherwise
    // ProcessRelease could not match its click.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.clickCount = 1;
    data.pointerDrag = GetEventHandler<IDragHandler>(over);
    if (data.pointerDrag) {
        Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(data);
        });
    }
}

void ProcessRelease() {
    PointerState& s = State();
    PointerEventData& data = s.data;
    // A release without a preceding press is ignored and does not set wentUp.
    if (!s.held) return;
    SceneObject* over = data.pointerCurrentRaycast.gameObject.Get();
    if (SceneObject* press = data.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Looked up after OnPointerUp, so anything that handler disabled or destroyed no longer
        // takes the click.
        SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
        // A click needs the release to land on the object that was pressed. Dragging that same
        // object does not cancel the click; a drag of another object has cleared both the flag and
        // pointerPress.
        if (data.eligibleForClick && data.pointerPress && clickHandler == data.pointerPress.Get()) {
            Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    // Sent after the click, and before the reset below, so handlers can still read pointerDrag and
    // dragging.
    if (data.pointerDrag && data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    s.held = false;
    s.wentUp = true;
}

void ProcessScroll(Vector2 delta) {
    PointerEventData& data = State().data;
    data.scrollDelta = delta;
    ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(),
                                     [&](IScrollHandler& h) { h.OnScroll(data); });
    // The scroll amount is valid only during delivery; later events must not carry it.
    data.scrollDelta = Vector2::zero();
}

// The live graphic of a drawn item that takes a ray at screen point p (inside its rectangle and
// its clip, and where the graphic itself says it is hit), else null.
Graphic* RaycastTarget(const DrawItem& item, Vector2 p) {
    if (!item.blocksRaycasts) return nullptr;
    const Rect& r = item.screenRect;
    // The edges count as inside, so a point on the border shared by two rectangles is in both and
    // the one drawn later wins.
    if (p.x < r.xMin() || p.x > r.xMax() || p.y < r.yMin() || p.y > r.yMax()) return nullptr;
    if (item.clip && (p.x < item.clip->xMin() || p.x > item.clip->xMax() || p.y < item.clip->yMin() || p.y > item.clip->yMax())) {
        return nullptr;
    }
    // The draw list may come from an earlier frame, so the graphic is checked for being alive and
    // active now.
    Graphic* g = item.graphic.Get();
    if (!g || g->IsBeingDestroyed() || !g->isActiveAndEnabled() || !g->IsRaycastLocationValid(p)) return nullptr;
    return g;
}

}  // namespace

EventSystem::EventSystem() = default;
EventSystem::EventSystem(const EventSystem& other) = default;
EventSystem::~EventSystem() = default;

// The most recently enabled system that is still active wins; when it is disabled, the one enabled
// before it takes over.
EventSystem* EventSystem::current() {
    auto& systems = State().systems;
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        EventSystem* system = it->Get();
        if (system && system->isActiveAndEnabled()) return system;
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    Detail::EnsureUISteps();
    auto& systems = State().systems;
    const Ref<EventSystem> self(this);
    // Removing an earlier entry first keeps each system in the list once and moves a system
    // enabled again to the back.
    systems.erase(std::remove(systems.begin(), systems.end(), self), systems.end());
    systems.push_back(self);
}

void EventSystem::OnDisable() {
    auto& systems = State().systems;
    const Ref<EventSystem> self(this);
    systems.erase(std::remove(systems.begin(), systems.end(), self), systems.end());
}

float EventSystem::screenDensityScale() { return State().densityScale; }
// Zero, negative and NaN scales fall back to 1, so the drag threshold is not scaled by them.
void EventSystem::SetScreenDensityScale(float scale) { State().densityScale = scale > 0.0f ? scale : 1.0f; }

// The current system's threshold times the density scale, with 10 standing in when there is no
// system: 10 at a scale of 2.5 gives 25 pixels.
float EventSystem::dragThresholdPixels() {
    const EventSystem* system = current();
    const int pixels = system ? system->pixelDragThreshold_ : 10;
    return static_cast<float>(pixels) * State().densityScale;
}

void EventSystem::InjectPointerDown(Vector2 position, PointerButton button) {
    Detail::EnsureUISteps();
    State().queue.push_back({InputKind::Down, position, button, {}});
}
void EventSystem::InjectPointerUp(Vector2 position, PointerButton button) {
    Detail::EnsureUISteps();
    State().queue.push_back({InputKind::Up, position, button, {}});
}
void EventSystem::InjectPointerMove(Vector2 position) {
    Detail::EnsureUISteps();
    State().queue.push_back({InputKind::Move, position, PointerButton::Left, {}});
}
void EventSystem::InjectScroll(Vector2 position, Vector2 scrollDelta) {
    Detail::EnsureUISteps();
    State().queue.push_back({InputKind::Scroll, position, PointerButton::Left, scrollDelta});
}
void EventSystem::InjectBackKey() {
    Detail::EnsureUISteps();
    State().queue.push_back({InputKind::Back, {}, PointerButton::Left, {}});
}

// These queries read the shared state as the events processed so far have left it; input that is
// still queued does not show.
bool EventSystem::IsPointerOverUI() { return State().overUI; }
bool EventSystem::PointerWentDownThisFrame() { return State().wentDown; }
bool EventSystem::PointerWentUpThisFrame() { return State().wentUp; }
bool EventSystem::PrimaryPointerHeld() { return State().held; }
bool EventSystem::PointerStartedOverUI() { return State().held && State().startedOverUI; }
bool EventSystem::BackKeyDown() { return State().backKey; }
Vector2 EventSystem::pointerPosition() { return State().data.position; }
const PointerEventData& EventSystem::pointerData() { return State().data; }

// Walks the draw list backwards, so the hits come topmost first. It uses the list as it stands and
// does not rebuild it.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
    std::vector<RaycastResult> hits;
    const auto& items = UIDrawList::items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (Graphic* g = RaycastTarget(*it, p)) hits.push_back({Ref<SceneObject>(g->sceneObject()), Ref<Graphic>(g), it->depth, p});
    }
    return hits;
}

// Stops at the first hit, the same one RaycastAll would list first; a miss gives a result whose
// isValid() is false.
RaycastResult EventSystem::Raycast(Vector2 p) {
    const auto& items = UIDrawList::items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (Graphic* g = RaycastTarget(*it, p)) return {Ref<SceneObject>(g->sceneObject()), Ref<Graphic>(g), it->depth, p};
    }
    return {};
}

void EventSystem::ProcessFrame() {
    PointerState& s = State();
    s.wentDown = false;
    s.wentUp = false;
    s.backKey = false;
    // Presses, releases, scrolls and drags hit the rectangles as they stand now (code between
    // frames may have moved or built elements). A pointer resting still only updates its hover,
    // on the list the last frame drew; with no pointer there is nothing to hit.
    if (s.queue.empty()) {
        if (!s.known) return;
        // A held pointer may be dragging, so the rectangles must be current.
        if (s.held) UIDrawList::Build();
        ProcessMove(s.data.position);
        return;
    }
    // Built once for the whole batch; the events of this pass are tested against it in the order
    // they were injected.
    UIDrawList::Build();
    std::vector<InputEvent>& events = s.processing;
    events.clear();
    // The swap leaves queue empty, so input injected by a handler waits for the next ProcessFrame
    // and does not disturb this loop.
    events.swap(s.queue);
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputKind::Move: ProcessMove(e.position); break;
            case InputKind::Down:
                // Each press, release and scroll first moves the pointer to its own position, so
                // no separate move event is needed before it.
                ProcessMove(e.position);
                ProcessPress(e.button);
                break;
            case InputKind::Up:
                ProcessMove(e.position);
                ProcessRelease();
                // The release handlers may have hidden or destroyed what was hit, so the hover is
                // worked out again at the same position.
                UpdateHover(Raycast(e.position));
                break;
            case InputKind::Scroll:
                ProcessMove(e.position);
                ProcessScroll(e.scroll);
                break;
            // The back key is not sent to handlers; it is only visible through BackKeyDown for
            // this frame.
            case InputKind::Back: s.backKey = true; break;
        }
    }
}

const Engine::StaticState EventSystem::staticState{"EventSystem", [] {
    // Replaces the whole record: queued input, hover and press state and the list of systems are
    // dropped, and the density scale returns to 1. A system is listed again through its next
    // OnEnable.
    State() = PointerState{};
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::EventSystem) {
    reflect.Base<Engine::Behaviour>();
}
