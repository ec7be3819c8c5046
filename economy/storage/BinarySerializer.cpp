/*
 * Turns a storage dictionary into the bytes of a save file and back. A file is a header (magic,
 * format version, body length), a body (entry count, then key, tag and payload per entry) and a
 * CRC-32 of header and body. Saving runs from SerializeInto through WriteValue and WriteRecord
 * into a Writer; loading first checks the file as a whole, then parses the body with a Reader
 * through ReadScalar and ReadRecord. The two directions mirror each other field by field, so a
 * change to one needs the same change in the other. RecordClasses keeps the encoded names of
 * record classes between saves.
 */
#include "economy/storage/BinarySerializer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <optional>
#include <set>
#include <typeindex>
#include <utility>
#include <vector>

#include <zlib.h>

#include <fmt/format.h>

#include "economy/storage/PersistentDataRegistry.h"
#include "platform/runtime/Log.h"

namespace {

// These numbers are written into files, so an existing one must keep its meaning; a new kind takes
// a new number. ReadScalar rejects a tag it does not know.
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

static_assert(std::endian::native == std::endian::little,
              "the writer and reader copy little-endian integers as they are in memory");

// Appends to a string it does not own, which must outlive the writer. Numbers go out at their full
// width and texts as a 32-bit byte count followed by the bytes.
class Writer {
public:
    explicit Writer(std::string& out) : bytes(out) {}

    std::string& bytes;

    void U8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) { Raw(v); }
    void U64(std::uint64_t v) { Raw(v); }
    void I32(std::int32_t v) { Raw(v); }
    void I64(std::int64_t v) { Raw(v); }
    void F32(float v) { Raw(std::bit_cast<std::uint32_t>(v)); }
    // A tag and its fixed-size payload in one append.
    template <class... V>
    void Tagged(std::uint8_t tag, V... values) {
        // One byte for the tag plus the sizes of the values: a secured int takes 1 + 4 + 4 = 9
        // bytes, a secured double 1 + 8 + 8 = 17. The values are copied without padding, in
        // argument order.
        char buffer[1 + (sizeof(V) + ... + 0)];
        buffer[0] = static_cast<char>(tag);
        std::size_t at = 1;
        ((std::memcpy(buffer + at, &values, sizeof(V)), at += sizeof(V)), ...);
        bytes.append(buffer, sizeof buffer);
    }
    void Text(std::string_view text) {
        // Reader::Text enforces the same bound, so a longer text would make a file that cannot be
        // loaded. The check also comes before the size is narrowed to 32 bits.
        if (text.size() > BinarySerializer::MaxTextBytes) {
            throw std::length_error(fmt::format("a text of {} bytes is beyond the save file's bound", text.size()));
        }
        U32(static_cast<std::uint32_t>(text.size()));
        bytes.append(text);
    }
    // Overwrites four bytes that must already be in the buffer; it does not extend it.
    void PatchU32(std::size_t at, std::uint32_t v) { std::memcpy(bytes.data() + at, &v, sizeof v); }

private:
    template <class V>
    void Raw(V v) {
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
};

// Record classes and their field lists, looked up once per class and thread (registrations live
// for the whole process and never change), rather than per record or save.
class RecordClasses {
public:
    struct Entry {
        const PersistentDataRegistry::RecordClass* info = nullptr;
        std::vector<const PersistentDataRegistry::FieldInfo*> fields;
        // The record's tag, class name and field count, and each field's encoded name: the same
        // bytes for every record of the class.
        std::string head;
        std::vector<std::string> names;
    };

    // Looks the record up by its exact dynamic type and builds the entry on the first request. An
    // unregistered class throws before anything is cached.
    const Entry& For(const AbstractPersistentData& record) {
        const std::type_index type(typeid(record));
        for (const auto& [known, entry] : cache_) {
            if (known == type) return entry;
        }
        const auto* info = PersistentDataRegistry::FindByType(type);
        if (info == nullptr) {
            throw std::logic_error("cannot save a record of the unregistered class " +
                                   Engine::TypeNameOf(typeid(record)));
        }
        Entry entry{info, PersistentDataRegistry::AllFields(*info), {}, {}};
        // The cached bytes are made by the same Writer as the file, so they can be appended
        // unchanged. A class named "Hero" with 3 fields has a head of 1 + (4 + 4) + 4 = 13 bytes.
        Writer head(entry.head);
        head.U8(TagRecord);
        head.Text(info->name);
        head.U32(static_cast<std::uint32_t>(entry.fields.size()));
        for (const auto* field : entry.fields) {
            std::string& bytes = entry.names.emplace_back();
            Writer name(bytes);
            name.Text(field->name);
        }
        cache_.emplace_back(type, std::move(entry));
        // Appending at the end of a deque leaves references to its elements valid, so entries
        // handed out earlier survive the growth of the cache.
        return cache_.back().second;
    }

private:
    // Few classes per file: a short list beats a hash map.
    std::deque<std::pair<std::type_index, Entry>> cache_;
};

void WriteValue(Writer& w, const StorageValue& value, bool insideRecord, RecordClasses& classes);

// Writes the cached head, then for each field its name, a tag and the payload. Entry.names runs
// parallel to Entry.fields, so both must be walked with the same index.
void WriteRecord(Writer& w, const AbstractPersistentData& record, RecordClasses& classes) {
    const RecordClasses::Entry& entry = classes.For(record);
    w.bytes.append(entry.head);
    for (std::size_t i = 0; i < entry.fields.size(); ++i) {
        const auto* field = entry.fields[i];
        w.bytes.append(entry.names[i]);
        // A field with a text accessor gives a pointer to its string, which goes into the buffer
        // without a StorageValue in between. A null pointer is written as TagNull, an empty string
        // as TagString with length 0, so the two stay distinct.
        if (field->text) {
            if (const std::string* text = field->text(record)) {
                w.U8(TagString);
                w.Text(*text);
            } else {
                w.U8(TagNull);
            }
            continue;
        }
        WriteValue(w, field->read(record), true, classes);
    }
}

// Writes one tag and its payload for the kind the variant holds. A new StorageValue kind needs its
// own branch here and a case in ReadScalar: the chain has no final else, so a kind without a
// branch would compile and write no tag, and the reader would lose its place.
void WriteValue(Writer& w, const StorageValue& value, bool insideRecord, RecordClasses& classes) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                w.U8(TagNull);
            } else if constexpr (std::is_same_v<T, std::string>) {
                w.U8(TagString);
                w.Text(v);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                w.Tagged(TagInt32, v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                w.Tagged(TagInt64, v);
            } else if constexpr (std::is_same_v<T, float>) {
                // The bit pattern is stored rather than a converted number, so negative zero and
                // NaN payloads keep their bits.
                w.Tagged(TagFloat, std::bit_cast<std::uint32_t>(v));
            } else if constexpr (std::is_same_v<T, double>) {
                w.Tagged(TagDouble, std::bit_cast<std::uint64_t>(v));
            } else if constexpr (std::is_same_v<T, bool>) {
                w.U8(TagBool);
                w.U8(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, Vesk::SecuredInt>) {
                // Secured numbers are stored as their key followed by the masked value; FromStored
                // takes the same pair on loading, so the order must match ReadScalar.
                w.Tagged(TagSecuredInt, std::int32_t{v.Key()}, std::int32_t{v.Masked()});
            } else if constexpr (std::is_same_v<T, Vesk::SecuredLong>) {
                w.Tagged(TagSecuredLong, std::int64_t{v.Key()}, std::int64_t{v.Masked()});
            } else if constexpr (std::is_same_v<T, Vesk::SecuredFloat>) {
                w.Tagged(TagSecuredFloat, std::int64_t{v.Key()}, std::uint32_t{v.MaskedBits()});
            } else if constexpr (std::is_same_v<T, Vesk::SecuredDouble>) {
                w.Tagged(TagSecuredDouble, std::int64_t{v.Key()}, std::uint64_t{v.MaskedBits()});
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
                // Records nest one level only. The reader keeps the same rule, since
                // IsRecordFieldTag refuses TagRecord.
                if (insideRecord) throw std::logic_error("a record field cannot hold a record");
                if (v) {
                    WriteRecord(w, *v, classes);
                } else {
                    // A null record leaves no trace of its kind: it loads as an empty value, not
                    // as a null record.
                    w.U8(TagNull);
                }
            }
        },
        value);
}

// Walks forward over bytes it does not own, which must outlive it. Each read checks the remaining
// length first and throws StorageFormatError when too little is left.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ == bytes_.size(); }

    std::uint8_t U8() {
        Need(1);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint32_t U32() { return Raw<std::uint32_t>(); }
    std::uint64_t U64() { return Raw<std::uint64_t>(); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string Text() {
        const std::uint32_t length = U32();
        if (length > BinarySerializer::MaxTextBytes) throw StorageFormatError("text length beyond bound");
        // Checked before the string is made, so a false length cannot cause an allocation larger
        // than the data at hand.
        Need(length);
        std::string text(bytes_.substr(pos_, length));
        pos_ += length;
        return text;
    }

private:
    template <class V>
    V Raw() {
        Need(sizeof(V));
        V v;
        std::memcpy(&v, bytes_.data() + pos_, sizeof v);
        pos_ += sizeof v;
        return v;
    }

    void Need(std::size_t n) const {
        // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could
        // overflow. With 10 bytes, pos_ 8 and n 4, 2 < 4 throws.
        if (bytes_.size() - pos_ < n) throw StorageFormatError("unexpected end of data");
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Reads the payload after a tag the caller has already consumed. TagRecord is not handled here and
// ends in the default case, so callers must deal with it first.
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
            // The writer produces only 0 and 1, so another value means the content is not what a
            // save wrote.
            if (b > 1) throw StorageFormatError("boolean byte out of range");
            return b == 1;
        }
        case TagSecuredInt: {
            // The key is read into a local first because C++ leaves the evaluation order of
            // function arguments open; two reads inside the call could swap key and masked value.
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

// The field kinds a record may hold. 64-bit integers, plain floats and doubles, colors, vectors
// and nested records are left out, and ReadRecord treats them as a format error, not as a field to
// skip.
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
    // For an unknown class the record stays null, but its fields are still read below: entries
    // carry no length, so parsing them is the only way to reach the next one.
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
        // Comes before the test for a null record, so a repeated name is an error even in a record
        // that will be dropped.
        if (!seen.insert(name).second) throw StorageFormatError("a record field appears twice");
        if (!record) continue;
        const PersistentDataRegistry::FieldInfo* field = nullptr;
        for (const auto* candidate : fields) {
            // Fields are matched by name, not position, so a class may reorder, add or remove
            // fields and old files still load. A field missing from the file keeps the value that
            // create() gave it.
            if (candidate->name == name) field = candidate;
        }
        // The stored kind must be the declared one, with no conversion: a plain int32 in a secured
        // int field is skipped with a warning. An empty value fits only a nullable field.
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

void AppendU32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

}  // namespace

std::uint32_t BinarySerializer::Crc32(std::span<const std::uint8_t> bytes) {
    // zlib takes lengths as uInt: feed a very long span in pieces.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // Pieces of at most 2^30 bytes fit a 32-bit uInt, and each call continues from the
        // previous checksum. A span of 2.5 GiB takes three calls: 1, 1 and 0.5 GiB. An empty span
        // skips the loop and gives 0.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        crc = ::crc32(crc, data, piece);
        data += piece;
        left -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint32_t BinarySerializer::Crc32(std::string_view bytes) {
    return Crc32(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string BinarySerializer::Serialize(const StorageDictionary& data) const {
    std::string bytes;
    SerializeInto(data, bytes);
    return bytes;
}

void BinarySerializer::SerializeInto(const StorageDictionary& data, std::string& out) const {
    // Tested before the buffer is cleared, so this throw leaves `out` as it was. A later throw,
    // for a long text, an unregistered class or a large body, leaves a partial file image in `out`
    // that must not be used.
    if (data.size() > MaxEntries) throw std::length_error("too many entries for a save file");
    out.clear();
    Writer w(out);
    // Being per thread, the class cache and the size hint need no lock, and they carry over from
    // one save to the next.
    thread_local RecordClasses classes;
    // Files keep their size from save to save: start with room for the last one.
    thread_local std::size_t sizeHint = 4096;
    w.bytes.reserve(sizeHint);
    w.bytes.append(Magic);
    w.U32(FormatVersion);
    w.U32(0);  // body length, patched below
    w.U32(static_cast<std::uint32_t>(data.size()));
    for (const auto& [key, value] : data) {
        w.Text(key);
        WriteValue(w, value, false, classes);
    }
    // The body starts at the entry count and is measured before the checksum is added. An empty
    // dictionary has a body of 4 bytes and a file of 12 + 4 + 4 = 20.
    const std::size_t body = w.bytes.size() - HeaderBytes;
    if (body > MaxBodyBytes) throw std::length_error("save file content beyond its bound");
    w.PatchU32(8, static_cast<std::uint32_t>(body));
    // The checksum covers the header too, so the length has to be patched in before it is
    // computed.
    const std::uint32_t crc = Crc32(w.bytes);
    AppendU32(w.bytes, crc);
    // The hint only grows and is shared by all files saved on this thread, so a small file
    // reserves as much room as the largest before it.
    sizeHint = std::max(sizeHint, w.bytes.size());
}

namespace {
// The reason the file as a whole is not intact, or nothing when it passes.
std::optional<std::string> WholeFileFault(std::string_view bytes) {
    // The size test comes first so that the header reads below stay within the data and cannot
    // throw.
    if (bytes.size() < BinarySerializer::HeaderBytes + BinarySerializer::TrailerBytes) return "file too short";
    if (bytes.substr(0, 4) != BinarySerializer::Magic) return "not a save file";
    Reader header(bytes.substr(4, 8));
    const std::uint32_t version = header.U32();
    if (version != BinarySerializer::FormatVersion) return fmt::format("unsupported format version {}", version);
    const std::uint32_t bodyLength = header.U32();
    // The bound is tested before the sum, and the size must match exactly: a cut file fails, and
    // so does one with extra bytes after the checksum.
    if (bodyLength > BinarySerializer::MaxBodyBytes ||
        bytes.size() != BinarySerializer::HeaderBytes + bodyLength + BinarySerializer::TrailerBytes) {
        return "length does not match the file";
    }
    Reader trailer(bytes.substr(BinarySerializer::HeaderBytes + bodyLength));
    if (trailer.U32() != BinarySerializer::Crc32(bytes.substr(0, BinarySerializer::HeaderBytes + bodyLength))) {
        return "checksum mismatch";
    }
    return std::nullopt;
}
}  // namespace

// Looks only at header, length and checksum. A file that passes can still fail in Deserialize, for
// example on an unknown tag or a repeated key.
bool BinarySerializer::PassesChecks(std::string_view bytes) { return !WholeFileFault(bytes); }

StorageDictionary BinarySerializer::Deserialize(std::string_view bytes) const {
    if (auto fault = WholeFileFault(bytes)) throw StorageFormatError(*fault);
    Reader header(bytes.substr(4, 8));
    // The version has already been checked; this read only moves on to the body length.
    header.U32();
    const std::uint32_t bodyLength = header.U32();

    Reader r(bytes.substr(HeaderBytes, bodyLength));
    const std::uint32_t count = r.U32();
    if (count > MaxEntries) throw StorageFormatError("entry count beyond bound");
    StorageDictionary data;
    // Kept apart from `data` because entries of unknown record classes never get there, yet a
    // second entry with the same key must still be refused.
    std::set<std::string, std::less<>> keys;
    // Warnings wait until the whole file has proved sound: a damaged file gets one error line only.
    std::vector<std::string> warnings;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key = r.Text();
        if (!keys.insert(key).second) throw StorageFormatError("a key appears twice");
        const std::uint8_t tag = r.U8();
        if (tag == TagRecord) {
            PersistentRecord record = ReadRecord(r, key, warnings);
            // Null means an unknown class: the entry is left out, a warning is queued, and the
            // rest of the file still loads.
            if (record) data.emplace(std::move(key), std::move(record));
        } else {
            // std::move is only a cast here; the key is moved inside emplace, after ReadScalar has
            // finished.
            data.emplace(std::move(key), ReadScalar(r, tag));
        }
    }
    // The count and the body length must agree: bytes left after the last entry mean the file is
    // malformed even though its checksum matched.
    if (!r.AtEnd()) throw StorageFormatError("trailing bytes after the last entry");
    for (const auto& line : warnings) Engine::Log::Warning(line);
    return data;
}
