#pragma once
// The scramblers of the scrambled preferences.
//
// Scrambling only makes stored counts illegible at a glance: the key ships with the program and
// the operation is a plain repeating XOR. It is obfuscation, never protection; nothing secret may
// rely on it.
//
// AbstractCryptor holds the key's bytes (the ASCII bytes of the key text) and turns values into
// Base64 texts and back (standard alphabet, padded): texts as UTF-8 bytes, 32- and 64-bit
// integers as little-endian two's complement, floats and doubles as their little-endian IEEE-754
// bytes, booleans as one byte (1 or 0; any byte other than 0 reads as true). The Decrypt
// wrappers return nothing for a text that is not valid Base64 or decodes to fewer bytes than the
// kind needs (extra bytes are ignored).
//
// SimpleCryptor: byte i XOR key[i mod key length]; the same operation both ways, restarting at
// key byte 0 for every text, so the same plain text always gives the same scrambled text.
//
// StandardCryptor: AES-128 over the key's 16 bytes (std::invalid_argument for another length),
// CBC with PKCS#7 padding and an initialisation vector drawn when it is made; only the
// scramblers' speed comparison uses it. Decrypt raises std::invalid_argument for bytes that are
// not its cipher text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vesk {

class AbstractCryptor {
public:
    // std::invalid_argument for an empty key (nothing to scramble with).
    explicit AbstractCryptor(std::string_view key);
    virtual ~AbstractCryptor() = default;

    virtual std::vector<std::uint8_t> Encrypt(const std::vector<std::uint8_t>& data) const = 0;
    virtual std::vector<std::uint8_t> Decrypt(const std::vector<std::uint8_t>& data) const = 0;

    std::string Encrypt(std::string_view text) const;
    std::string Encrypt(std::int32_t value) const;
    std::string Encrypt(std::int64_t value) const;
    std::string Encrypt(float value) const;
    std::string Encrypt(double value) const;
    std::string Encrypt(bool value) const;
    std::string Encrypt(const char* text) const { return Encrypt(std::string_view(text)); }

    std::optional<std::string> Decrypt(std::string_view text) const;
    std::optional<std::int32_t> DecryptInt(std::string_view text) const;
    std::optional<std::int64_t> DecryptLong(std::string_view text) const;
    std::optional<float> DecryptFloat(std::string_view text) const;
    std::optional<double> DecryptDouble(std::string_view text) const;
    std::optional<bool> DecryptBool(std::string_view text) const;

    const std::vector<std::uint8_t>& Key() const { return key_; }

private:
    std::string EncryptBytes(std::vector<std::uint8_t> bytes) const;
    std::optional<std::vector<std::uint8_t>> DecryptBytes(std::string_view text, std::size_t minimum) const;

    std::vector<std::uint8_t> key_;
};

class SimpleCryptor : public AbstractCryptor {
public:
    using AbstractCryptor::AbstractCryptor;
    using AbstractCryptor::Decrypt;
    using AbstractCryptor::Encrypt;

    std::vector<std::uint8_t> Encrypt(const std::vector<std::uint8_t>& data) const override;
    std::vector<std::uint8_t> Decrypt(const std::vector<std::uint8_t>& data) const override;
};

class StandardCryptor : public AbstractCryptor {
public:
    explicit StandardCryptor(std::string_view key);
    ~StandardCryptor() override;
    using AbstractCryptor::Decrypt;
    using AbstractCryptor::Encrypt;

    std::vector<std::uint8_t> Encrypt(const std::vector<std::uint8_t>& data) const override;
    std::vector<std::uint8_t> Decrypt(const std::vector<std::uint8_t>& data) const override;

private:
    struct Provider;
    std::unique_ptr<Provider> provider;
};

}  // namespace Vesk
