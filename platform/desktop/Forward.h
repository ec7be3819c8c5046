#pragma once
// Forward declarations of the desktop module's types (platform/desktop), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine::Desktop {

enum class FontFace;
class Backend;
class DesktopError;
struct DesktopOptions;
struct DeviceProfile;
class FontMetricsProvider;
class Fonts;
struct IconGlyph;
class InputBridge;
class OffscreenTarget;
class Painter;
class ScriptPlayer;
class SdlAudioOutput;
class WindowOverlay;

}  // namespace Engine::Desktop
