#include "economy/storage/BinarySerializer.h"

#include <array>
#include <bit>
#include <cstring>
#include <set>

#include <fmt/format.h>

#include "economy/storage/PersistentDataRegistry.h"
#include "platform/runtime/Log.h"

namespace {

enum Tag : std::uint8_t {
    TagNull = 0,
    TagString = 1,
    TagInt32 = 2,
    TagInt64 = 3,
    TagFloat = 4,
    TagDouble = 5,
    TagBool = 6,
    TagSecuredInt = 7,
    TagSecuredLong = 8,
    TagSecuredFloat = 9,
    TagSecuredDouble = 10,
    TagColor = 11,
    TagVector2 = 12,
    TagVector3 = 13,
    TagRecord = 14,
};

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

class Writer {
public:
    std::string bytes;

    void U8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Text(std::string_view text) {
        if (text.size() > BinarySerializer::MaxTextBytes) {
            throw std::length_error(fmt::format("a text of {} bytes is beyond the save file's bound", text.size()));
        }
        U32(static_cast<std::uint32_t>(text.size()));
        bytes.append(text);
    }
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

void WriteValue(Writer& w, const StorageValue& value, bool insideRecord);

void WriteRecord(Writer& w, const AbstractPersistentData& record) {
    const auto* info = PersistentDataRegistry::FindByType(typeid(record));
    if (info == nullptr) {
        throw std::logic_error("cannot save a record of the unregistered class " + Engine::TypeNameOf(typeid(record)));
    }
    const auto fields = PersistentDataRegistry::AllFields(*info);
    w.U8(TagRecord);
    w.Text(info->name);
    w.U32(static_cast<std::uint32_t>(fields.size()));
    for (const auto* field : fields) {
        w.Text(field->name);
        WriteValue(w, field->read(record), true);
    }
}

void WriteValue(Writer& w, const StorageValue& value, bool insideRecord) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                w.U8(TagNull);
            } else if constexpr (std::is_same_v<T, std::string>) {
                w.U8(TagString);
                w.Text(v);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                w.U8(TagInt32);
                w.I32(v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                w.U8(TagInt64);
                w.I64(v);
            } else if constexpr (std::is_same_v<T, float>) {
                w.U8(TagFloat);
                w.F32(v);
            } else if constexpr (std::is_same_v<T, double>) {
                w.U8(TagDouble);
                w.U64(std::bit_cast<std::uint64_t>(v));
            } else if constexpr (std::is_same_v<T, bool>) {
                w.U8(TagBool);
                w.U8(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, Vesk::SecuredInt>) {
                w.U8(TagSecuredInt);
                w.I32(v.Key());
                w.I32(v.Masked());
            } else if constexpr (std::is_same_v<T, Vesk::SecuredLong>) {
                w.U8(TagSecuredLong);
                w.I64(v.Key());
                w.I64(v.Masked());
            } else if constexpr (std::is_same_v<T, Vesk::SecuredFloat>) {
                w.U8(TagSecuredFloat);
                w.I64(v.Key());
                w.U32(v.MaskedBits());
            } else if constexpr (std::is_same_v<T, Vesk::SecuredDouble>) {
                w.U8(TagSecuredDouble);
                w.I64(v.Key());
                w.U64(v.MaskedBits());
            } else if constexpr (std::is_same_v<T, Engine::Color>) {
                w.U8(TagColor);
                w.F32(v.r);
                w.F32(v.g);
                w.F32(v.b);
                w.F32(v.a);
            } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
                w.U8(TagVector2);
                w.F32(v.x);
                w.F32(v.y);
            } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
                w.U8(TagVector3);
                w.F32(v.x);
                w.F32(v.y);
                w.F32(v.z);
            } else if constexpr (std::is_same_v<T, PersistentRecord>) {
                if (insideRecord) throw std::logic_error("a record field cannot hold a record");
                if (v) {
                    WriteRecord(w, *v);
                } else {
                    w.U8(TagNull);
                }
            }
        },
        value);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ == bytes_.size(); }

    std::uint8_t U8() {
        Need(1);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return v;
    }
    std::uint64_t U64() {
        Need(8);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 8;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string Text() {
        const std::uint32_t length = U32();
        if (length > BinarySerializer::MaxTextBytes) throw StorageFormatError("text length beyond bound");
        Need(length);
        std::string text(bytes_.substr(pos_, length));
        pos_ += length;
        return text;
    }

private:
    void Need(std::size_t n) const {
        if (bytes_.size() - pos_ < n) throw StorageFormatError("unexpected end of data");
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

StorageValue ReadScalar(Reader& r, std::uint8_t tag) {
    switch (tag) {
        case TagNull: return {};
        case TagString: return r.Text();
        case TagInt32: return r.I32();
        case TagInt64: return r.I64();
        case TagFloat: return r.F32();
        case TagDouble: return std::bit_cast<double>(r.U64());
        case TagBool: {
            const std::uint8_t b = r.U8();
            if (b > 1) throw StorageFormatError("boolean byte out of range");
            return b == 1;
        }
        case TagSecuredInt: {
            const std::int32_t key = r.I32();
            return Vesk::SecuredInt::FromStored(key, r.I32());
        }
        case TagSecuredLong: {
            const std::int64_t key = r.I64();
            return Vesk::SecuredLong::FromStored(key, r.I64());
        }
        case TagSecuredFloat: {
            const std::int64_t key = r.I64();
            return Vesk::SecuredFloat::FromStored(key, r.U32());
        }
        case TagSecuredDouble: {
            const std::int64_t key = r.I64();
            return Vesk::SecuredDouble::FromStored(key, r.U64());
        }
        case TagColor: {
            Engine::Color c;
            c.r = r.F32();
            c.g = r.F32();
            c.b = r.F32();
            c.a = r.F32();
            return c;
        }
        case TagVector2: {
            Engine::Vector2 v;
            v.x = r.F32();
            v.y = r.F32();
            return v;
        }
        case TagVector3: {
            Engine::Vector3 v;
            v.x = r.F32();
            v.y = r.F32();
            v.z = r.F32();
            return v;
        }
        default: throw StorageFormatError(fmt::format("unknown value tag {}", tag));
    }
}

bool IsRecordFieldTag(std::uint8_t tag) {
    return tag == TagNull || tag == TagString || tag == TagInt32 || tag == TagBool || tag == TagSecuredInt ||
           tag == TagSecuredLong || tag == TagSecuredFloat || tag == TagSecuredDouble;
}

// The record under `key`, or null when its class is unknown (the entry is then dropped).
PersistentRecord ReadRecord(Reader& r, const std::string& key, std::vector<std::string>& warnings) {
    const std::string className = r.Text();
    const std::uint32_t fieldCount = r.U32();
    if (fieldCount > BinarySerializer::MaxRecordFields) throw StorageFormatError("record field count beyond bound");

    const auto* info = PersistentDataRegistry::FindByName(className);
    std::shared_ptr<AbstractPersistentData> record;
    std::vector<const PersistentDataRegistry::FieldInfo*> fields;
    if (info != nullptr) {
        record = info->create();
        fields = PersistentDataRegistry::AllFields(*info);
    }
    std::set<std::string, std::less<>> seen;
    for (std::uint32_t i = 0; i < fieldCount; ++i) {
        std::string name = r.Text();
        const std::uint8_t tag = r.U8();
        if (!IsRecordFieldTag(tag)) throw StorageFormatError(fmt::format("value tag {} inside a record", tag));
        StorageValue value = ReadScalar(r, tag);
        if (!seen.insert(name).second) throw StorageFormatError("a record field appears twice");
        if (!record) continue;
        const PersistentDataRegistry::FieldInfo* field = nullptr;
        for (const auto* candidate : fields) {
            if (candidate->name == name) field = candidate;
        }
        const bool fits = field != nullptr && (value.index() == field->kind ||
                                               (field->nullable && std::holds_alternative<std::monostate>(value)));
        if (!fits) {
            warnings.push_back(fmt::format("[DataStorage] Skipped field {} ({}) of record {} under {}", name,
                                           StorageValues::KindName(value), className, key));
            continue;
        }
        field->write(*record, value);
    }
    if (!record) {
        warnings.push_back(fmt::format("[DataStorage] Dropped entry {}: unknown record class {}", key, className));
    }
    return record;
}

void AppendU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(static_cast<std::uint8_t>(v >> (8 * i))));
}

}  // namespace

std::uint32_t BinarySerializer::Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t BinarySerializer::Crc32(std::string_view bytes) {
    return Crc32(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string BinarySerializer::Serialize(const StorageDictionary& data) const {
    if (data.size() > MaxEntries) throw std::length_error("too many entries for a save file");
    Writer w;
    w.bytes.append(Magic);
    w.U32(FormatVersion);
    w.U32(0);  // body length, patched below
    w.U32(static_cast<std::uint32_t>(data.size()));
    for (const auto& [key, value] : data) {
        w.Text(key);
        WriteValue(w, value, false);
    }
    const std::size_t body = w.bytes.size() - HeaderBytes;
    if (body > MaxBodyBytes) throw std::length_error("save file content beyond its bound");
    w.PatchU32(8, static_cast<std::uint32_t>(body));
    const std::uint32_t crc = Crc32(w.bytes);
    AppendU32(w.bytes, crc);
    return std::move(w.bytes);
}

StorageDictionary BinarySerializer::Deserialize(std::string_view bytes) const {
    if (bytes.size() < HeaderBytes + TrailerBytes) throw StorageFormatError("file too short");
    if (bytes.substr(0, 4) != Magic) throw StorageFormatError("not a save file");
    Reader header(bytes.substr(4, 8));
    const std::uint32_t version = header.U32();
    if (version != FormatVersion) throw StorageFormatError(fmt::format("unsupported format version {}", version));
    const std::uint32_t bodyLength = header.U32();
    if (bodyLength > MaxBodyBytes || bytes.size() != HeaderBytes + bodyLength + TrailerBytes) {
        throw StorageFormatError("length does not match the file");
    }
    Reader trailer(bytes.substr(HeaderBytes + bodyLength));
    if (trailer.U32() != Crc32(bytes.substr(0, HeaderBytes + bodyLength))) {
        throw StorageFormatError("checksum mismatch");
    }

    Reader r(bytes.substr(HeaderBytes, bodyLength));
    const std::uint32_t count = r.U32();
    if (count > MaxEntries) throw StorageFormatError("entry count beyond bound");
    StorageDictionary data;
    std::set<std::string, std::less<>> keys;
    // Warnings wait until the whole file has proved sound: a damaged file gets one error line only.
    std::vector<std::string> warnings;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key = r.Text();
        if (!keys.insert(key).second) throw StorageFormatError("a key appears twice");
        const std::uint8_t tag = r.U8();
        if (tag == TagRecord) {
            PersistentRecord record = ReadRecord(r, key, warnings);
            if (record) data.emplace(std::move(key), std::move(record));
        } else {
            data.emplace(std::move(key), ReadScalar(r, tag));
        }
    }
    if (!r.AtEnd()) throw StorageFormatError("trailing bytes after the last entry");
    for (const auto& line : warnings) Engine::Log::Warning(line);
    return data;
}
