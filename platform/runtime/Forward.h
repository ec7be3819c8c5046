#pragma once
// Forward declarations of the runtime module's types (platform/runtime), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.
#include <cstdint>

namespace Engine {

enum class DateTimeKind;
enum class DayOfWeek;
enum class LogLevel;
enum class MemberAccess;
enum class MemberKind;
enum class SystemLanguage : std::int32_t;
class Any;
template <class T> class Array2D;
class Attribute;
class BadAnyCast;
class BigInteger;
template <class C> class ClassBuilder;
class ClassInfo;
class DateTime;
class Decimal;
struct DelegateIdentity;
class DelegateMethodKey;
class DelegateOwner;
class DeviceClock;
class DeviceLanguage;
struct EnumEntry;
class EnumInfo;
template <class T> class Enumerable;
template <class T> class Enumerator;
template <class... Args> class Event;
class Guid;
class ILogContext;
class InstancePtr;
template <class T> struct IsNumericValue;
struct LogEntry;
class Marker;
template <class C> class MemberBuilder;
class MemberInfo;
struct NumberFormatInfo;
class ReflectionError;
template <class C> struct ReflectionRegistrar;
class Registration;
class Stopwatch;
class TargetLife;
class TimeSpan;
template <class Info> struct TypeTable;

}  // namespace Engine
