/*
 * Encrypts and decrypts byte buffers through OpenSSL's EVP interface. Both directions share Run,
 * which makes a fresh context per call, so calls on one object carry no cipher state over. Setup
 * failures throw, while a failure in the data itself comes back as nullopt, which Encrypt turns
 * into an exception and Decrypt passes on.
 */
#include "platform/runtime/Aes.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace Engine {

namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::vector<std::uint8_t>> Run(bool encrypt, const std::array<std::uint8_t, 16>& key, const std::array<std::uint8_t, 16>& iv,
                                             std::span<const std::uint8_t> data) {
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) throw std::runtime_error("no cipher context");
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("the cipher did not start");
    }
    // Padding adds up to a whole block: 16 bytes encrypt to 32, so the buffer needs 16 spare bytes
    // before it is trimmed.
    std::vector<std::uint8_t> out(data.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1) return std::nullopt;
    int last = 0;
    // The final step writes the padded last block, or when decrypting checks and strips the
    // padding, so it must follow the update.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

Aes128Cbc::Aes128Cbc(std::span<const std::uint8_t> key) {
    if (key.size() != key_.size()) throw std::invalid_argument("an AES-128 key has 16 bytes");
    std::copy(key.begin(), key.end(), key_.begin());
    if (RAND_bytes(iv_.data(), static_cast<int>(iv_.size())) != 1) throw std::runtime_error("no random initialisation vector");
}

std::vector<std::uint8_t> Aes128Cbc::Encrypt(std::span<const std::uint8_t> data) const {
    std::optional<std::vector<std::uint8_t>> out = Run(true, key_, iv_, data);
    if (!out) throw std::runtime_error("the cipher failed");
    return *out;
}

std::optional<std::vector<std::uint8_t>> Aes128Cbc::Decrypt(std::span<const std::uint8_t> data) const {
    return Run(false, key_, iv_, data);
}

}  // namespace Engine
