#pragma once
// The byte encoding of every save file: a closed, self-checking format of our own.
//
//   header   "SAV1" | format version (u32) | body length (u32)
//   body     entry count (u32) | entries, in ascending key order
//   trailer  CRC-32 (IEEE, u32; zlib's crc32) over header and body
//
// All integers are little-endian. An entry is its key (a text) and a tagged value; a text is its
// byte length (u32) and its bytes. Values: 0 null, 1 text, 2 int32, 3 int64, 4 float (bits),
// 5 double (bits), 6 bool (one byte, 0 or 1), 7 SecuredInt (key, masked: i32 i32), 8 SecuredLong
// (i64 i64), 9 SecuredFloat (key i64, masked bits u32), 10 SecuredDouble (key i64, masked bits
// u64), 11 colour (r g b a, float bits), 12 Vector2, 13 Vector3, 14 record: its class name, a
// field count (u32) and per field its name and a tagged value, where a field value may only be
// null, a text, an int32, a bool or a secured number.
//
// Contract:
// - Serialize is deterministic: the same content gives the same bytes (entries sorted by key,
//   record fields in their registered order, floats by bit pattern). A record whose class is not
//   registered (PersistentDataRegistry) cannot be written: std::logic_error. SerializeInto
//   writes the same bytes into a caller's buffer; each thread keeps what it learnt of the record
//   classes, so that a repeated save of the same content allocates nothing.
// - Deserialize reads only what Serialize writes. Anything else (wrong magic or version, a length
//   that does not match the file, a CRC mismatch, an unknown tag, a bool byte other than 0 or 1,
//   a duplicate key, a text or count beyond the bounds below, trailing bytes) is a damaged file:
//   StorageFormatError, and nothing of the file is used.
// - A record of a class the registry does not know is never built: that one entry is dropped with
//   a warning line and the rest of the file loads. Inside a known record, a field the class lacks,
//   or one stored with another kind than the class declares, is skipped with a warning (the field
//   keeps its default); a field missing from the file keeps its default too.
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "economy/storage/StorageValue.h"

using StorageDictionary = std::map<std::string, StorageValue, std::less<>>;

class StorageFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class ISerializer {
public:
    virtual ~ISerializer() = default;
    virtual std::string Serialize(const T& data) const = 0;
    // The same bytes written over `out`, whose capacity a caller that saves again and again keeps.
    // When it throws, `out` holds nothing useful.
    virtual void SerializeInto(const T& data, std::string& out) const { out = Serialize(data); }
    // Throws (StorageFormatError or another std::exception) when the bytes are not a T.
    virtual T Deserialize(std::string_view bytes) const = 0;
    // The largest file this encoding can have written: a longer file is damaged without being
    // read.
    virtual std::size_t MaxFileBytes() const { return static_cast<std::size_t>(-1); }
};

class BinarySerializer : public ISerializer<StorageDictionary> {
public:
    static constexpr std::string_view Magic = "SAV1";
    static constexpr std::uint32_t FormatVersion = 1;
    static constexpr std::size_t HeaderBytes = 12;
    static constexpr std::size_t TrailerBytes = 4;

    static constexpr std::uint32_t MaxBodyBytes = 64u * 1024u * 1024u;
    static constexpr std::uint32_t MaxTextBytes = 1024u * 1024u;
    static constexpr std::uint32_t MaxEntries = 1u << 20;
    static constexpr std::uint32_t MaxRecordFields = 1024;

    std::string Serialize(const StorageDictionary& data) const override;
    void SerializeInto(const StorageDictionary& data, std::string& out) const override;
    StorageDictionary Deserialize(std::string_view bytes) const override;
    std::size_t MaxFileBytes() const override { return HeaderBytes + MaxBodyBytes + TrailerBytes; }

    // The checks of the file as a whole (magic, version, length, checksum) without building its
    // content: what tells an intact file from a damaged one without side effects.
    static bool PassesChecks(std::string_view bytes);

    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
    static std::uint32_t Crc32(std::string_view bytes);
};
