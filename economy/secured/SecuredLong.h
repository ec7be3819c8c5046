#pragma once
// SecuredLong: the stored tap counter, masked like SecuredDouble (obfuscation only, see there)
// with a 64-bit key: the plain value is `masked` XOR `key`. No game rule computes with it; it
// offers the same operations as SecuredInt on 64-bit values (the scheme is SecuredInteger's).
//
// Contract:
// - Arithmetic is 64-bit two's complement and wraps on overflow without undefined behaviour;
//   division truncates toward zero, and division by zero gives 0 rather than failing, because a
//   counter must never bring the game down. Results are masked with the static key.
// - Comparisons (all six, and Equals) look at the plain values only; keys are ignored.
// - Max, Min and Clamp return one of their operands unchanged, key included.
// - Mixed with a plain integer the result stays secured (an unsigned 64-bit one excepted); mixed
//   with a floating value the plain value takes part in ordinary arithmetic.
#include <cstdint>
#include <typeinfo>

#include "economy/secured/SecuredInt.h"
#include "economy/secured/SecuredInteger.h"
#include "foundation/binding/DataTextFills.h"

namespace Vesk {

class SecuredLong : public SecuredInteger<SecuredLong, std::int64_t, 0x3C9E1B7D46A2F015LL> {
    using Base = SecuredInteger<SecuredLong, std::int64_t, 0x3C9E1B7D46A2F015LL>;

public:
    using Base::Base;
    SecuredLong() = default;
    SecuredLong(SecuredInt value) : SecuredLong(static_cast<std::int64_t>(value.Value())) {}  // NOLINT

    // Low 32 bits XOR high 32 bits of the plain value.
    std::int32_t GetHashCode() const {
        const auto bits = static_cast<std::uint64_t>(Value());
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
    }
};

namespace Detail {
// Bindings write a secured number with the format item's own format string, as a plain one.
void FillSecuredLong(std::string& out, std::string_view format, const Engine::Any& data);
inline const bool securedLongFillRegistered = DataTextFills::Register(typeid(SecuredLong), &FillSecuredLong);
}  // namespace Detail

}  // namespace Vesk
