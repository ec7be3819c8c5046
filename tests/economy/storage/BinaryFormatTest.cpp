// The save file encoding: every value kind round-trips bit for bit, records rebuild through the
// registry only, and damaged bytes never load.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "economy/storage/BinarySerializer.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "tests/support/LogCapture.h"

namespace {

// Each test builds a StorageDictionary, turns it into bytes with the shared serializer and reads
// it back, or edits the bytes first and expects a StorageFormatError. The two record classes are
// registered while the namespace's constants are initialised, so they can be found by name and by
// type before a test runs. An edit that the parser itself must refuse goes through Reseal, since
// otherwise the checksum would already fail. The edits use fixed offsets, so a change of layout
// means working them out anew. The last test writes a file by hand and thereby pins the layout
// itself.
enum class Mood : std::int32_t { Calm = 0, Busy = 7, Wild = -3 };

// Has one field for each kind a record can carry here, plain, optional, enum and secured, so a
// kind whose reading or writing breaks shows up in the round trip.
struct ProbeRecord : AbstractPersistentData {
    std::int32_t count = 0;
    bool flag = false;
    std::string name;
    std::optional<std::string> note;
    Mood mood = Mood::Calm;
    Vesk::SecuredInt level;
    Vesk::SecuredLong taps;
    Vesk::SecuredFloat ratio;
    Vesk::SecuredDouble gold;
};

struct DerivedProbe : ProbeRecord {
    bool selected = false;
};

// The bool matters little; initialising it is what runs the registration. The field names given
// here are written into the file, and RenameClass later looks for them there.
const bool probeRegistered = PersistentDataRegistry::Register<ProbeRecord>("FormatTest.Probe", [](auto& r) {
    r.Field("count", &ProbeRecord::count)
        .Field("flag", &ProbeRecord::flag)
        .Field("name", &ProbeRecord::name)
        .Field("note", &ProbeRecord::note)
        .Field("mood", &ProbeRecord::mood)
        .Field("level", &ProbeRecord::level)
        .Field("taps", &ProbeRecord::taps)
        .Field("ratio", &ProbeRecord::ratio)
        .Field("gold", &ProbeRecord::gold);
});
const bool derivedRegistered = PersistentDataRegistry::Register<DerivedProbe>("FormatTest.Derived", [](auto& r) {
    // Base links the fields of ProbeRecord in front of this class's own. The word template is
    // needed because r is a generic lambda's parameter, so the compiler cannot know that Base is a
    // template.
    r.template Base<ProbeRecord>().Field("selected", &DerivedProbe::selected);
});

// Not registered: it can be neither written nor built from a file.
struct StrangerRecord : AbstractPersistentData {};

const BinarySerializer serializer;

// Recomputes the trailer so that a deliberate edit is seen by the parser, not by the checksum.
std::string Reseal(std::string bytes) {
    // The input must hold at least the four trailer bytes. The sum covers all that comes before
    // them, header included.
    const std::uint32_t crc = BinarySerializer::Crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
    // The lowest byte goes first: 0xCBF43926 is stored as 26 39 F4 CB.
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return bytes;
}

// Collects values that a careless encoding or a comparison with == would get wrong. Each call
// makes a new record object, but with the same contents.
StorageDictionary EveryKind() {
    auto probe = std::make_shared<DerivedProbe>();
    probe->count = -42;
    probe->flag = true;
    // Two bytes of UTF-8, quotes and a line break: text has to pass through as raw bytes, with no
    // escaping left behind.
    probe->name = "caf\xC3\xA9 \"q\"\n";
    probe->note = std::nullopt;
    probe->mood = Mood::Wild;
    probe->level = Vesk::SecuredInt::FromStored(0x55AA, 0x0F0F);
    probe->taps = Vesk::SecuredLong::FromStored(-1, 0x7FFFFFFFFFFFFFFFLL);
    // Read as floating point, this pattern and the one for gold are NaNs, which are unequal even
    // to themselves. Only a comparison of bits can check them.
    probe->ratio = Vesk::SecuredFloat::FromStored(99, 0xFFC00001u);
    probe->gold = Vesk::SecuredDouble::FromStored(0x5A17C3E9B24D680FLL, 0xFFF8000000000001ULL);
    probe->selected = true;

    StorageDictionary d;
    d["null"] = StorageValue();
    // The length is given because the constructor would otherwise stop at the NUL and keep four of
    // the eight characters.
    d["text"] = std::string("with\0nul", 8);
    d["empty"] = std::string();
    d["int"] = std::numeric_limits<std::int32_t>::min();
    d["long"] = std::numeric_limits<std::int64_t>::max();
    d["float"] = std::bit_cast<float>(0x7FC12345u);  // a NaN with a payload
    // Equal to 0.0 under ==, so a lost sign is visible only in the bits.
    d["double"] = -0.0;
    d["tiny"] = std::numeric_limits<double>::denorm_min();
    d["bool"] = false;
    d["sint"] = Vesk::SecuredInt::FromStored(-7, 12345);
    d["slong"] = Vesk::SecuredLong::FromStored(1234567890123LL, -5);
    d["sfloat"] = Vesk::SecuredFloat::FromStored(-2, 0x3F800000u);
    d["sdouble"] = Vesk::SecuredDouble(0x1111, 1e300);
    d["color"] = Engine::Color(0.1f, -0.0f, std::numeric_limits<float>::infinity(), 0.5f);
    d["v2"] = Engine::Vector2(1.5f, -2.25f);
    // 1e-40f is below the smallest normal float, about 1.18e-38, so it also checks that subnormal
    // values are not flushed to zero.
    d["v3"] = Engine::Vector3(3.0f, 1e-40f, -7.0f);
    d["record"] = PersistentRecord(probe);
    return d;
}

TEST(SaveFormat, EveryValueKindRoundTripsBitExact) {
    const StorageDictionary original = EveryKind();
    const StorageDictionary loaded = serializer.Deserialize(serializer.Serialize(original));
    // Equal sizes, together with every original key being found below, mean that the two key sets
    // are the same.
    ASSERT_EQ(loaded.size(), original.size());
    for (const auto& [key, value] : original) {
        ASSERT_TRUE(loaded.contains(key)) << key;
        // The loaded record is a different object from the original, so it is compared field by
        // field after the loop.
        if (std::holds_alternative<PersistentRecord>(value)) continue;
        EXPECT_TRUE(StorageValues::SameBits(value, loaded.at(key))) << key;
    }
    const auto* record = std::get_if<PersistentRecord>(&loaded.at("record"));
    ASSERT_NE(record, nullptr);
    // The cast gives null if only a ProbeRecord was built. A static_cast would hide that and read
    // past the object.
    const auto* probe = dynamic_cast<const DerivedProbe*>(record->get());
    ASSERT_NE(probe, nullptr) << "the derived class is rebuilt, not its base";
    const auto& expected = static_cast<const DerivedProbe&>(*std::get<PersistentRecord>(original.at("record")));
    EXPECT_EQ(probe->count, expected.count);
    EXPECT_EQ(probe->flag, expected.flag);
    EXPECT_EQ(probe->name, expected.name);
    EXPECT_EQ(probe->note, std::nullopt);
    EXPECT_EQ(probe->mood, Mood::Wild);
    EXPECT_EQ(probe->selected, true);
    EXPECT_TRUE(StorageValues::SameBits(probe->level, expected.level));
    EXPECT_TRUE(StorageValues::SameBits(probe->taps, expected.taps));
    EXPECT_TRUE(StorageValues::SameBits(probe->ratio, expected.ratio));
    EXPECT_TRUE(StorageValues::SameBits(probe->gold, expected.gold));
}

TEST(SaveFormat, OptionalTextKeepsTheDifferenceBetweenNoneAndEmpty) {
    // An empty optional and an optional holding "" compare unequal, so a format that wrote both as
    // a zero length would fail one of the two rounds.
    for (const std::optional<std::string>& note : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto probe = std::make_shared<ProbeRecord>();
        probe->note = note;
        StorageDictionary d{{"p", PersistentRecord(probe)}};
        const auto loaded = serializer.Deserialize(serializer.Serialize(d));
        EXPECT_EQ(static_cast<const ProbeRecord&>(*std::get<PersistentRecord>(loaded.at("p"))).note, note);
    }
}

// The same two entries go in as b, a and as a, b. Equal bytes mean that the order in the file
// follows from the content.
TEST(SaveFormat, SameContentGivesSameBytesWhateverTheInsertionOrder) {
    StorageDictionary a;
    a["b"] = 2;
    a["a"] = 1.0;
    StorageDictionary b;
    b["a"] = 1.0;
    b["b"] = 2;
    EXPECT_EQ(serializer.Serialize(a), serializer.Serialize(b));
    // The two calls hold separate record objects, so the bytes cannot depend on where a record
    // lives in memory.
    EXPECT_EQ(serializer.Serialize(EveryKind()), serializer.Serialize(EveryKind()));
}

TEST(SaveFormat, UnregisteredRecordCannotBeWritten) {
    StorageDictionary d{{"x", PersistentRecord(std::make_shared<StrangerRecord>())}};
    EXPECT_THROW(serializer.Serialize(d), std::logic_error);
}

// The content mixes a secured number, a text and a record, so the cuts fall inside the header,
// lengths, names, values and the trailer. The full length is left out of the loop because that
// file is valid.
TEST(SaveFormat, TruncationAtEveryOffsetIsDamage) {
    StorageDictionary d;
    d["gold"] = Vesk::SecuredDouble(5.0);
    d["name"] = std::string("ab");
    auto probe = std::make_shared<ProbeRecord>();
    probe->count = 3;
    d["rec"] = PersistentRecord(probe);
    const std::string bytes = serializer.Serialize(d);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(serializer.Deserialize(std::string_view(bytes).substr(0, length)), StorageFormatError)
            << "length " << length;
    }
    // Adding the char appends one zero byte. A string literal "\0" would append nothing, as it
    // ends at its first NUL.
    EXPECT_THROW(serializer.Deserialize(bytes + '\0'), StorageFormatError);
}

TEST(SaveFormat, FlippedByteAnywhereIsCaughtByTheChecksum) {
    StorageDictionary d{{"level", Vesk::SecuredInt(4)}, {"text", std::string("hello")}};
    const std::string bytes = serializer.Serialize(d);
    // Every byte after the magic and version: body, lengths and the checksum itself.
    for (std::size_t at = 8; at < bytes.size(); ++at) {
        // A new copy for each offset keeps every file to a single error.
        std::string damaged = bytes;
        // XOR with 1 changes a byte whatever it held; writing a fixed value could leave it as it
        // was.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        EXPECT_THROW(serializer.Deserialize(damaged), StorageFormatError) << "offset " << at;
    }
}

// The value replaces the byte, so it has to differ from what the valid file holds there, or the
// case would test an undamaged file.
struct DamageCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::size_t offset;   // from the start of the file
    std::uint8_t value;   // written there, then the file is resealed
};

class SealedDamage : public ::testing::TestWithParam<DamageCase> {};

// Edits that keep a valid checksum: the parser itself must refuse them.
TEST_P(SealedDamage, IsRefused) {
    StorageDictionary d{{"k", true}};
    // Layout: header 12, count 4, key length 4, "k", tag at 21, bool byte at 22, checksum.
    std::string bytes = serializer.Serialize(d);
    // 12 + 4 + 4 + 1 + 1 + 1 + 4 = 27. If the encoding changes, this stops the test before the
    // offsets point at other fields.
    ASSERT_EQ(bytes.size(), 27u);
    bytes[GetParam().offset] = static_cast<char>(GetParam().value);
    EXPECT_THROW(serializer.Deserialize(Reseal(bytes)), StorageFormatError);
}

// The lengths and the count are little-endian with zero upper bytes, so changing the low byte sets
// the whole number. The body is 11 bytes and is made to claim 32; the count claims two entries
// where one exists; the key claims 64 bytes where three remain in the body. With tag 14 a single
// byte is left for the value.
INSTANTIATE_TEST_SUITE_P(Edits, SealedDamage,
                         ::testing::Values(DamageCase{"Magic", 0, 'X'}, DamageCase{"Version", 4, 2},
                                           DamageCase{"BodyLength", 8, 0x20}, DamageCase{"EntryCount", 12, 2},
                                           DamageCase{"KeyLengthBeyondBody", 16, 0x40},
                                           DamageCase{"UnknownTag", 21, 0x7F}, DamageCase{"BoolByte", 22, 2},
                                           DamageCase{"RecordTagWithoutRecord", 21, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFormat, DuplicateKeyIsDamage) {
    StorageDictionary d{{"a", 1}, {"b", 2}};
    std::string bytes = serializer.Serialize(d);
    // The search starts behind the 12-byte header, where a length byte could happen to equal 'b'.
    const auto at = bytes.find('b', 12);
    ASSERT_NE(at, std::string::npos);
    // Both keys are one letter long, so every length stays right and the repeated key is the only
    // thing wrong.
    bytes[at] = 'a';
    EXPECT_THROW(serializer.Deserialize(Reseal(bytes)), StorageFormatError);
}

// The key is one letter as in SealedDamage, so the text length takes bytes 22 to 25. It comes to
// 4294967295 while one byte of text is left before the checksum.
TEST(SaveFormat, OversizedTextLengthIsRefusedBeforeAnyAllocation) {
    StorageDictionary d{{"k", std::string("v")}};
    std::string bytes = serializer.Serialize(d);
    // The value's text length (after the tag at 21) claims 4 GiB.
    for (int i = 0; i < 4; ++i) bytes[22 + i] = static_cast<char>(0xFF);
    EXPECT_THROW(serializer.Deserialize(Reseal(bytes)), StorageFormatError);
}

// Renames a record class inside the bytes (same length) and reseals the file.
std::string RenameClass(std::string bytes, std::string_view from, std::string_view to) {
    // Takes the first match, so the name must not occur earlier in the file. The length stored in
    // front of it is not updated, which is why both names need the same length.
    const auto at = bytes.find(from);
    // ASSERT_NE cannot be used in a function that returns a value. If the name is missing, replace
    // throws std::out_of_range and so ends the test.
    EXPECT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    return Reseal(bytes);
}

TEST(SaveFormat, UnknownRecordClassDropsOnlyThatEntry) {
    TestSupport::LogCapture logs;
    auto probe = std::make_shared<ProbeRecord>();
    // Plain entries lie on both sides of the record by key. Both must survive, so the dropped
    // record's bytes have to be stepped over exactly.
    StorageDictionary d{{"gold", 5.0}, {"rec", PersistentRecord(probe)}, {"zzz", 1}};
    const std::string bytes = RenameClass(serializer.Serialize(d), "FormatTest.Probe", "FormatTest.Xrobe");

    const auto loaded = serializer.Deserialize(bytes);
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(loaded.contains("gold"));
    EXPECT_TRUE(loaded.contains("zzz"));
    EXPECT_FALSE(loaded.contains("rec"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[DataStorage] Dropped entry rec: unknown record class FormatTest.Xrobe"));
}

TEST(SaveFormat, RecordFieldsTheClassDoesNotDeclareAreSkipped) {
    TestSupport::LogCapture logs;
    auto probe = std::make_shared<DerivedProbe>();
    probe->count = 9;
    // Set to true so that false after loading can only be the default.
    probe->selected = true;
    StorageDictionary d{{"rec", PersistentRecord(probe)}};
    // "selected" becomes "selectex": unknown to the class, so it keeps its default.
    const std::string bytes = RenameClass(serializer.Serialize(d), "selected", "selectex");
    const auto loaded = serializer.Deserialize(bytes);
    const auto& rec = static_cast<const DerivedProbe&>(*std::get<PersistentRecord>(loaded.at("rec")));
    EXPECT_EQ(rec.count, 9);
    EXPECT_FALSE(rec.selected);
    // One unknown field gives one warning, while count, declared by the base class, is still read
    // as 9.
    EXPECT_EQ(logs.Count(Engine::LogLevel::Warning), 1u);
}

TEST(SaveFormat, RegistryRefusesDuplicatesAndBrokenChains) {
    struct Twice : AbstractPersistentData {};
    // A null description is accepted and registers a class without fields. The next line shows
    // that a second name for the same class is refused.
    PersistentDataRegistry::Register<Twice>("FormatTest.Twice", nullptr);
    EXPECT_THROW(PersistentDataRegistry::Register<Twice>("FormatTest.Twice2", nullptr), std::logic_error);
    struct SameName : AbstractPersistentData {};
    // The name was taken by ProbeRecord at startup.
    EXPECT_THROW(PersistentDataRegistry::Register<SameName>("FormatTest.Probe", nullptr), std::logic_error);

    struct Orphan : ProbeRecord {};
    struct Clash : ProbeRecord {
        std::int32_t again = 0;
    };
    struct Lonely : AbstractPersistentData {};
    struct OnLonely : Lonely {};
    // Registering succeeds although Lonely is not registered. The gap is found when AllFields
    // follows the chain to the base.
    PersistentDataRegistry::Register<OnLonely>("FormatTest.OnLonely", [](auto& r) { r.template Base<Lonely>(); });
    PersistentDataRegistry::Register<Clash>("FormatTest.Clash", [](auto& r) {
        // Uses the name "count" again, which ProbeRecord already declares. This too is refused by
        // AllFields and not by Register.
        r.template Base<ProbeRecord>().Field("count", &Clash::again);
    });
    EXPECT_THROW(PersistentDataRegistry::AllFields(*PersistentDataRegistry::FindByName("FormatTest.OnLonely")),
                 std::logic_error);
    EXPECT_THROW(PersistentDataRegistry::AllFields(*PersistentDataRegistry::FindByName("FormatTest.Clash")),
                 std::logic_error);
    // A class that derives from a registered one is not found under its base: the lookup goes by
    // the exact type.
    EXPECT_EQ(PersistentDataRegistry::FindByType(typeid(Orphan)), nullptr);
}

}  // namespace

namespace {

// Files written before the checksum moved to zlib must still load: the layout written out by hand,
// sealed with the standard CRC-32.
TEST(SaveFormat, FilesOfEarlierBuildsStillLoadAndReadBackTheSame) {
    // The standard check value of CRC-32; a different polynomial, bit order or final XOR would
    // give another number.
    EXPECT_EQ(BinarySerializer::Crc32(std::string_view("123456789")), 0xCBF43926u);
    EXPECT_EQ(BinarySerializer::Crc32(std::string_view()), 0u);

    // The literals are split before "a" and "b" because both are hex digits: \x00a would be read
    // as one escape with the value 10. The explicit lengths keep the zero bytes. An entry is key
    // length, key, tag and value, so "a" takes 4 + 1 + 1 + 4 = 10 bytes.
    const std::string body = std::string("\x02\x00\x00\x00", 4) +                      // two entries
                             std::string("\x01\x00\x00\x00" "a\x02\x05\x00\x00\x00", 10) +  // "a": int32 5
                             std::string("\x01\x00\x00\x00" "b\x01\x02\x00\x00\x00" "hi", 12);  // "b": "hi"
    std::string file = std::string("SAV1\x01\x00\x00\x00", 8);
    const auto length = static_cast<std::uint32_t>(body.size());
    // The body has 4 + 10 + 12 = 26 bytes, written as 1A 00 00 00.
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    file += body;
    // Makes room for the trailer, which Reseal then overwrites.
    file += std::string(4, '\0');
    file = Reseal(file);

    const StorageDictionary data = serializer.Deserialize(file);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(data.at("a")), 5);
    EXPECT_EQ(std::get<std::string>(data.at("b")), "hi");
    // Writing the loaded data gives the handmade file again byte for byte, so the writer still
    // uses this layout too.
    EXPECT_EQ(serializer.Serialize(data), file);
    EXPECT_TRUE(BinarySerializer::PassesChecks(file));
    // Offset 13 is the second byte of the entry count, so 2 becomes 258. The trailer is left as it
    // was and no longer matches.
    file[13] ^= 0x01;
    EXPECT_FALSE(BinarySerializer::PassesChecks(file));
}

}  // namespace
