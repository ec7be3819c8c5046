#pragma once
// Forward declarations of the time module's types (platform/time), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine {

enum class FramePhase;
class Application;
class CustomYieldInstruction;
class FrameLoop;
class HeadlessRunner;
struct NextFrame;
class RealTimeRunner;
class Routine;
class RoutineHandle;
class Time;
struct WaitForEndOfFrame;
struct WaitForFixedUpdate;
struct WaitForSeconds;
struct WaitForSecondsRealtime;
struct WaitUntil;
struct WaitWhile;

}  // namespace Engine
