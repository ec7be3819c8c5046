/*
 * Holds the digest and Base64 helpers to fixed pairs of input and output. The SHA-256 test reaches
 * each digest both by the one-step hex call and by hex-encoding the raw bytes, so the two paths
 * must agree. The Base64 tests run the same pairs in both directions, then list texts that
 * decoding must answer with an empty optional.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Base64.h"
#include "platform/runtime/Hashes.h"

namespace {

namespace Hashes = Engine::Hashes;
namespace Base64 = Engine::Base64;

struct DigestCase {
    std::string input;
    std::string hex;
};

TEST(Hashes, Sha256KnownVectors) {
    // The 56-character input leaves no room in its 64-byte block for the padding byte and the
    // 8-byte length (56 + 1 + 8 = 65), so a second block is needed. A million characters fill
    // exactly 15625 blocks, and the padding then takes a block of its own.
    std::vector<DigestCase> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        // Only the first 20 characters go into the message, because one input is a million long.
        EXPECT_EQ(Hashes::Sha256Hex(c.input), c.hex) << c.input.substr(0, 20);
        EXPECT_EQ(Hashes::ToHex(Hashes::Sha256(c.input)), c.hex);
    }
}

TEST(Hashes, Md5KnownVectors) {
    std::vector<DigestCase> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hashes::Md5Hex(c.input), c.hex) << c.input;
    EXPECT_EQ(Hashes::ToHex(Hashes::Md5("abc"), true), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Hashes, BytesAndTextGiveTheSameDigest) {
    // The leading zero byte would end the input at once if the text were read as a C string, and
    // the bytes above 0x7F would show any mix-up of signed and unsigned char.
    std::vector<std::uint8_t> bytes = {0x00, 0xC3, 0xA9, 0xFF};
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(Hashes::Sha256(bytes), Hashes::Sha256(text));
    EXPECT_EQ(Hashes::Md5(bytes), Hashes::Md5(text));
    // Each byte gives two digits, so 0x0f is written 0f and keeps its zero.
    EXPECT_EQ(Hashes::ToHex(std::vector<std::uint8_t>{0x0f, 0xa0}), "0fa0");
}

TEST(Base64, KnownVectorsRoundTrip) {
    // Lengths 0 to 6 cover every remainder modulo 3: one byte left over ends in ==, two end in =,
    // none needs padding. The last literal is given its length because it holds a zero byte.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        auto decoded = Base64::DecodeToString(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, plain);
    }
}

TEST(Base64, DecodeReportsMalformedInput) {
    // Input must come in full groups of four with padding only at the very end. Zg and Zm9 lack
    // it, Zg==Zg== has data after it, and Z=== carries 6 bits, too few for a byte.
    for (std::string bad : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zm9v!", "Zm=v", "Zm9v\x80", "Zg==="}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
    // White space between groups and characters is skipped.
    auto spaced = Base64::DecodeToString(" Zm9v\r\nYmFy\t");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(*spaced, "foobar");
}

}  // namespace
