// The composite formatter and the number parsers on any text. The first line is the format
// string; the rest is given to it as a text and read by every parser. Formatting never throws;
// a number that parses formats and parses back to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/runtime/BigInteger.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    const std::string_view input = Fuzz::Text(data, size);
    const std::size_t newline = input.find('\n');
    const std::string_view format = input.substr(0, newline);
    const std::string_view rest = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    (void)Engine::Format(format, std::string(rest), 42, -7.25, 1e300, 0.1f, true, std::int64_t{-9000000000});

    std::int32_t i32 = 0;
    if (Engine::TryParseInt32(rest, i32)) {
        Fuzz::Require(Engine::ParseInt32(Engine::Format("{0}", i32)) == i32, "an int32 does not read back");
    }
    std::int64_t i64 = 0;
    if (Engine::TryParseInt64(rest, i64)) {
        Fuzz::Require(Engine::ParseInt64(Engine::Format("{0}", i64)) == i64, "an int64 does not read back");
    }
    double d = 0.0;
    if (Engine::TryParseDouble(rest, d) && std::isfinite(d)) {
        Fuzz::Require(Engine::ParseDouble(Engine::Format("{0:R}", d)) == d, "a double does not read back");
    }
    float f = 0.0f;
    (void)Engine::TryParseFloat(rest, f);
    (void)Engine::BigInteger::TryParse(rest);
    return 0;
}
