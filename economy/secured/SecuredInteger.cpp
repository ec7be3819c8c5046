/*
 * Builds a key from random draws, one byte each; count must not exceed 8, the bytes k can hold.
 */
#include "economy/secured/SecuredInteger.h"

#include "platform/math/Random.h"

namespace Vesk::Detail {

std::uint64_t RandomKeyBytes(std::size_t count) {
    std::uint64_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<std::uint64_t>(Engine::Random::value() * 255.0f);
        k |= byte << (8 * i);
    }
    return k;
}

}  // namespace Vesk::Detail
