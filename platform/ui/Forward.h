/*
 * Lets headers refer to UI types by name, which keeps their include graph small and breaks include
 * cycles. Code that calls members, derives from a class or needs its size still has to include the
 * defining header. Each declaration has to agree with its definition in namespace, enum base and
 * template parameters.
 */
#pragma once
// Forward declarations of the UI toolkit module's types (platform/ui), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.
#include <cstdint>

namespace Engine::UI {

// A scoped enum without a stated base is int, so these can be passed and stored by value here,
// though their enumerators stay unknown.
enum class FontStyle;
enum class HorizontalWrapMode;
enum class PointerButton;
enum class RectAxis;
enum class RectEdge;
// The base must be repeated exactly as in the definition, or the two declarations conflict.
enum class RectField : std::uint8_t;
enum class RenderMode;
enum class TextAnchor;
enum class VerticalWrapMode;
class AdvancedText;
class Button;
class Canvas;
class CanvasGroup;
struct ColorBlock;
class ContentSizeFitter;
struct DrawItem;
class Dropdown;
class EventSystem;
class FixedAdvanceFontMetrics;
class FontMetrics;
struct FontRequest;
class GUI;
struct GUIStyle;
class Graphic;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class HorizontalOrVerticalLayoutGroup;
class IBeginDragHandler;
class IDragHandler;
class IEndDragHandler;
class IEventSystemHandler;
class IFontMetricsProvider;
class IInitializePotentialDragHandler;
class ILayoutController;
class ILayoutElement;
class ILayoutGroup;
class ILayoutIgnorer;
class ILayoutSelfController;
class IPointerClickHandler;
class IPointerDownHandler;
class IPointerEnterHandler;
class IPointerExitHandler;
class IPointerUpHandler;
class IScrollHandler;
class Image;
class InputField;
class LayoutElement;
class LayoutGroup;
class LayoutRebuilder;
class LayoutUtility;
class Mask;
class MaskableGraphic;
class PointerEventData;
class RawImage;
struct RaycastResult;
class RectMask2D;
struct RectOffset;
class RectTransform;
// RectField has to be declared above, since it is the type of this template's parameter.
template <RectField F> class RectValue;
class ScrollRect;
class ScrollSnap;
class Selectable;
class Slider;
class Sprite;
class Text;
class Toggle;
class ToggleGroup;
class UIDrawList;
struct UIVertex;
class VertexHelper;
class VerticalLayoutGroup;

}  // namespace Engine::UI
