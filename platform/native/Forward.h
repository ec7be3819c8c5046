#pragma once
// Forward declarations of the native plugin module's types (platform/native), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine {

enum class NativeKind;
struct NativeAlert;
struct NativeCall;
class NativeClass;
class NativeError;
struct NativeMessage;
struct NativeNotification;
class NativePlugin;

}  // namespace Engine
