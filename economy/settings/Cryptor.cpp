/*
 * Converts typed values to Base64 text and back so that they can be kept as preferences. Each
 * typed Encrypt reduces its value to bytes and hands them to EncryptBytes, which calls the
 * subclass's virtual byte cipher and encodes the result; DecryptBytes runs the same steps
 * backwards for the typed readers. The base class owns the key, and the ciphers read it through
 * Key(). The text does not record which kind was written, so the reader must ask for the kind that
 * the writer used.
 */
#include "economy/settings/Cryptor.h"

#include <bit>
#include <stdexcept>

#include "platform/runtime/Aes.h"
#include "platform/runtime/Base64.h"

namespace Vesk {

namespace {

// U must be unsigned. Shifting, rather than copying memory, gives the same bytes on every host:
// 0x01020304 becomes 04 03 02 01.
template <class U>
std::vector<std::uint8_t> LittleEndian(U bits) {
    std::vector<std::uint8_t> bytes(sizeof(U));
    for (std::size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

template <class U>
U FromLittleEndian(const std::vector<std::uint8_t>& bytes) {
    U bits = 0;
    // The cast comes before the shift because a bare byte would be promoted to int, which is too
    // narrow for the shifts of up to 56 bits that a 64-bit value needs.
    for (std::size_t i = 0; i < sizeof(U); ++i) bits |= static_cast<U>(bytes[i]) << (8 * i);
    return bits;
}

}  // namespace

AbstractCryptor::AbstractCryptor(std::string_view key) : key_(key.begin(), key.end()) {
    // SimpleCryptor takes indexes modulo the key length, so an empty key would mean a division by
    // zero there.
    if (key_.empty()) throw std::invalid_argument("a scrambler needs a non-empty key");
}

std::string AbstractCryptor::EncryptBytes(std::vector<std::uint8_t> bytes) const {
    // A byte vector argument selects the virtual overload, so this is where the subclass's cipher
    // comes in.
    return Engine::Base64::Encode(Encrypt(bytes));
}

std::optional<std::vector<std::uint8_t>> AbstractCryptor::DecryptBytes(std::string_view text,
                                                                       std::size_t minimum) const {
    auto decoded = Engine::Base64::Decode(text);
    if (!decoded || decoded->size() < minimum) return std::nullopt;
    return Decrypt(*decoded);
}

std::string AbstractCryptor::Encrypt(std::string_view text) const {
    return EncryptBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
}
std::string AbstractCryptor::Encrypt(std::int32_t value) const {
    // Going through the unsigned type keeps the two's complement bits: -1 is written as FF FF FF
    // FF and DecryptInt casts it back to -1.
    return EncryptBytes(LittleEndian(static_cast<std::uint32_t>(value)));
}
std::string AbstractCryptor::Encrypt(std::int64_t value) const {
    return EncryptBytes(LittleEndian(static_cast<std::uint64_t>(value)));
}
// The bits are copied, not the number converted, so fractions survive: 1.0f is 0x3F800000 and is
// written as 00 00 80 3F.
std::string AbstractCryptor::Encrypt(float value) const { return EncryptBytes(LittleEndian(std::bit_cast<std::uint32_t>(value))); }
std::string AbstractCryptor::Encrypt(double value) const { return EncryptBytes(LittleEndian(std::bit_cast<std::uint64_t>(value))); }
std::string AbstractCryptor::Encrypt(bool value) const {
    return EncryptBytes(std::vector<std::uint8_t>{static_cast<std::uint8_t>(value ? 1 : 0)});
}

std::optional<std::string> AbstractCryptor::Decrypt(std::string_view text) const {
    // A string may have any length, hence the minimum of 0.
    auto bytes = DecryptBytes(text, 0);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}
std::optional<std::int32_t> AbstractCryptor::DecryptInt(std::string_view text) const {
    auto bytes = DecryptBytes(text, 4);
    if (!bytes) return std::nullopt;
    return static_cast<std::int32_t>(FromLittleEndian<std::uint32_t>(*bytes));
}
std::optional<std::int64_t> AbstractCryptor::DecryptLong(std::string_view text) const {
    auto bytes = DecryptBytes(text, 8);
    if (!bytes) return std::nullopt;
    return static_cast<std::int64_t>(FromLittleEndian<std::uint64_t>(*bytes));
}
std::optional<float> AbstractCryptor::DecryptFloat(std::string_view text) const {
    auto bytes = DecryptBytes(text, 4);
    if (!bytes) return std::nullopt;
    return std::bit_cast<float>(FromLittleEndian<std::uint32_t>(*bytes));
}
std::optional<double> AbstractCryptor::DecryptDouble(std::string_view text) const {
    auto bytes = DecryptBytes(text, 8);
    if (!bytes) return std::nullopt;
    return std::bit_cast<double>(FromLittleEndian<std::uint64_t>(*bytes));
}
std::optional<bool> AbstractCryptor::DecryptBool(std::string_view text) const {
    auto bytes = DecryptBytes(text, 1);
    if (!bytes) return std::nullopt;
    return (*bytes)[0] != 0;
}

std::vector<std::uint8_t> SimpleCryptor::Encrypt(const std::vector<std::uint8_t>& data) const {
    const auto& key = Key();
    std::vector<std::uint8_t> out(data.size());
    // With a 16-byte key, byte 16 meets key byte 0 again. Applying the same key byte twice
    // restores the data: 0x41 ^ 0x20 is 0x61, and 0x61 ^ 0x20 is 0x41.
    for (std::size_t i = 0; i < data.size(); ++i) out[i] = data[i] ^ key[i % key.size()];
    return out;
}

std::vector<std::uint8_t> SimpleCryptor::Decrypt(const std::vector<std::uint8_t>& data) const { return Encrypt(data); }

// Defined here so that the header needs only a forward declaration and does not pull in the AES
// header.
struct StandardCryptor::Provider {
    Engine::Aes128Cbc cipher;
};

// The base class is built first, so Key() already holds the key bytes when the cipher is made from
// them.
StandardCryptor::StandardCryptor(std::string_view key) : AbstractCryptor(key), provider(std::make_unique<Provider>(Provider{Engine::Aes128Cbc(Key())})) {}

// Must stay in this file: unique_ptr can delete a Provider only where that type is complete.
StandardCryptor::~StandardCryptor() = default;

std::vector<std::uint8_t> StandardCryptor::Encrypt(const std::vector<std::uint8_t>& data) const { return provider->cipher.Encrypt(data); }

std::vector<std::uint8_t> StandardCryptor::Decrypt(const std::vector<std::uint8_t>& data) const {
    std::optional<std::vector<std::uint8_t>> plain = provider->cipher.Decrypt(data);
    // DecryptBytes does not catch this, so the typed readers of this class throw here instead of
    // returning nothing.
    if (!plain) throw std::invalid_argument("not a cipher text of this key");
    return *plain;
}

}  // namespace Vesk
