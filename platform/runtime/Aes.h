#pragma once
// Engine::Aes128Cbc: AES with a 128-bit key in CBC mode with PKCS#7 padding, the cipher object's
// usual defaults. The initialisation vector is drawn at random when the object is made and kept,
// so what one object encrypts it can decrypt again. Encrypting n bytes gives the next multiple of
// 16 above n; Decrypt returns none for bytes that are not such a cipher text of this key and vector.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

class Aes128Cbc {
public:
    // std::invalid_argument for a key that is not 16 bytes.
    explicit Aes128Cbc(std::span<const std::uint8_t> key);

    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> data) const;
    std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> data) const;
    const std::array<std::uint8_t, 16>& iv() const { return iv_; }

private:
    std::array<std::uint8_t, 16> key_{};
    std::array<std::uint8_t, 16> iv_{};
};

}  // namespace Engine
