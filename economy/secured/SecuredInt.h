#pragma once
// SecuredInt: levels and counters, masked like SecuredDouble (obfuscation only, see there) with a
// 32-bit key: the plain value is `masked` XOR `key`. The scheme itself is SecuredInteger's.
//
// Contract:
// - Arithmetic is 32-bit two's complement and wraps on overflow without undefined behaviour;
//   division truncates toward zero, and division by zero gives 0 rather than failing, because a
//   counter must never bring the game down. Results are masked with the static key.
// - Comparisons (all six, and Equals) look at the plain values only; keys are ignored.
// - The serialised text is "key@masked" in decimal. A text that is not exactly two decimal 32-bit
//   integers joined by one "@" gives the value 0 (both fields the static key).
// - Max, Min and Clamp return one of their operands unchanged, key included.
// - Mixed with a plain integer of at most 32 bits the result stays secured; mixed with a wider
//   integer or a floating value the plain value takes part in ordinary arithmetic.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "economy/secured/SecuredInteger.h"
#include "foundation/binding/DataTextFills.h"

namespace Vesk {

class SecuredInt : public SecuredInteger<SecuredInt, std::int32_t, 0x6B3D91A5> {
    using Base = SecuredInteger<SecuredInt, std::int32_t, 0x6B3D91A5>;

public:
    using Base::Base;
    SecuredInt() = default;
    explicit SecuredInt(std::string_view serialized) : SecuredInt(Parse(serialized)) {}

    std::string ToSerializedString() const;

    std::int32_t GetHashCode() const { return Value(); }

private:
    static SecuredInt Parse(std::string_view serialized);
};

namespace Detail {
// Bindings write a secured number with the format item's own format string, as a plain one.
void FillSecuredInt(std::string& out, std::string_view format, const Engine::Any& data);
inline const bool securedIntFillRegistered = DataTextFills::Register(typeid(SecuredInt), &FillSecuredInt);
}  // namespace Detail

}  // namespace Vesk
