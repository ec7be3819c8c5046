// Typed access to a save file's values, the persistence contract and the secured slots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <limits>
#include <string>

#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/CommonDataStorageExtension.h"
#include "economy/storage/FileUtils.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "platform/core/Texture.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/ui/Sprite.h"
#include "tests/support/EngineFixture.h"

namespace {

using CDS = CommonDataStorageExtension;

// Checks what a storage gives back for its entries: records stored through a persistent object,
// secured numbers, plain values converted to the requested kind, and defaults for missing keys.
// Most tests set values on a storage opened on a path without a file, and those about persistence
// save it and open a second storage on the same path. The record type has to be registered before
// a file containing it can be written and read, which happens during static initialization. The
// last tests cover the file helpers: paths, PNG files and stream copying.
struct LevelRecord : AbstractPersistentData {
    Vesk::SecuredInt currentLevel;
};
// Initializing this constant is what runs the registration, before any test starts. The lambda
// ties the stored field name to the member, so the record can be written and rebuilt field by
// field.
const bool levelRegistered = PersistentDataRegistry::Register<LevelRecord>(
    "AccessTest.LevelRecord", [](auto& r) { r.Field("currentLevel", &LevelRecord::currentLevel); });

// A minimal persistent object. GetPersistentData builds a new record at each call, so what a
// storage receives is independent of later changes to the item.
class Item : public IDataPersistent {
public:
    explicit Item(std::string key, bool storesNothing = false) : key_(std::move(key)), nothing_(storesNothing) {}
    std::string Key() const override { return key_; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override {
        // Stands for an object with nothing to store; the key still gets an entry, with no record
        // behind it.
        if (nothing_) return nullptr;
        auto r = std::make_unique<LevelRecord>();
        r->currentLevel = level;
        return r;
    }
    void BindPersistentData(const AbstractPersistentData* data) override {
        // The cast yields null both for a null pointer and for a record of another type, and the
        // level then stays as it was.
        if (const auto* r = dynamic_cast<const LevelRecord*>(data)) level = r->currentLevel;
    }
    Vesk::SecuredInt level;

private:
    std::string key_;
    bool nothing_;
};

class StorageAccessTest : public TestSupport::EngineFixture {
protected:
    std::string Path() const { return FileUtils::GetDocumentPath("universe.dat"); }
};

TEST_F(StorageAccessTest, RecordsRoundTripThroughTheFileAndAreSnapshots) {
    {
        BinaryDataStorage storage(Path());
        Item item("gen-1");
        item.level = 12;
        storage.Store(item);
        // If the storage kept a link to the item, or asked it again at Save, the file would hold
        // 99 and the check at the end would fail.
        item.level = 99;  // the stored record is a copy made at Store
        storage.Save();
    }
    BinaryDataStorage storage(Path());
    Item item("gen-1");
    // The item is created anew, so the 12 can come only from the file.
    item.BindPersistentData(storage.GetData(item.Key()).get());
    EXPECT_EQ(item.level.Value(), 12);
}

TEST_F(StorageAccessTest, GetDataIsOnlyForRecords) {
    BinaryDataStorage storage(Path());
    storage.SetGold(3);
    EXPECT_TRUE(storage.HasData("__gold__"));
    // A null result has three meanings: a value that is not a record, an absent key, or an entry
    // without a record. HasData is needed to tell an absent key from the other two.
    EXPECT_EQ(storage.GetData("__gold__"), nullptr);
    EXPECT_FALSE(storage.HasData("missing"));
    EXPECT_EQ(storage.GetData("missing"), nullptr);

    Item empty("empty", true);
    storage.Store(empty);
    // Storing null still creates the entry, so the key exists until RemoveData takes it out.
    EXPECT_TRUE(storage.HasData("empty"));
    EXPECT_EQ(storage.GetData("empty"), nullptr);

    storage.RemoveData("empty");
    EXPECT_FALSE(storage.HasData("empty"));
}

TEST_F(StorageAccessTest, ClearEmptiesMemoryOnlyUntilTheNextSave) {
    {
        BinaryDataStorage storage(Path());
        storage.SetGold(8);
        storage.Save();
        // No save follows, so the file keeps its 8 gold for the next opening. In the second block
        // the save after Clear makes the loss permanent.
        storage.Clear();
        // Clear drops the level slot as well; it returns only with a new opening.
        EXPECT_EQ(storage.Count(), 0u);
    }
    {
        BinaryDataStorage storage(Path());
        EXPECT_EQ(storage.Gold().Value(), 8.0);
        storage.Clear();
        storage.Save();
    }
    BinaryDataStorage storage(Path());
    EXPECT_EQ(storage.Gold().Value(), 0.0);
    EXPECT_EQ(storage.Count(), 1u);  // only the level the opening puts back
}

TEST_F(StorageAccessTest, SecuredSlotsKeepTheirKeyAndMaskedBits) {
    const auto gold = Vesk::SecuredDouble(0x77, 1234.5);
    const auto diamond = Vesk::SecuredDouble(0x78, 6.0);
    const auto xp = Vesk::SecuredDouble(0x79, 0.25);
    // FromStored takes the key and the masked bits rather than the plain value: 0x1F ^ 17 is 14,
    // so the pair stored is 31 and 14 for a level of 17.
    const auto level = Vesk::SecuredInt::FromStored(0x1F, 0x1F ^ 17);
    const auto taps = Vesk::SecuredLong::FromStored(5, 5 ^ 123456789012LL);
    {
        BinaryDataStorage storage(Path());
        storage.SetGold(gold);
        storage.SetDiamond(diamond);
        storage.SetXP(xp);
        storage.SetLevel(level);
        storage.SetTaps(taps);
        storage.Save();
    }
    BinaryDataStorage storage(Path());
    // Comparing bits is stricter than comparing values: a slot masked again under a new key would
    // still read 1234.5 but fail here.
    EXPECT_TRUE(StorageValues::SameBits(storage.Gold(), gold));
    EXPECT_TRUE(StorageValues::SameBits(storage.Diamond(), diamond));
    EXPECT_TRUE(StorageValues::SameBits(storage.XP(), xp));
    EXPECT_TRUE(StorageValues::SameBits(storage.Level(), level));
    EXPECT_TRUE(StorageValues::SameBits(storage.Taps(), taps));
}

enum class Shade { None = 0, White = 1, Black = 2 };

TEST_F(StorageAccessTest, MissingKeysGiveTheDefaultUnchanged) {
    BinaryDataStorage storage(Path());
    EXPECT_EQ(CDS::Get<Shade>(storage, "none", Shade::Black), Shade::Black);
    EXPECT_EQ(CDS::GetString(storage, "none", "fallback"), "fallback");
    const auto d = Vesk::SecuredDouble(0x42, 2.0);
    // The default comes back with its key 0x42, not rebuilt from the plain 2.0.
    EXPECT_TRUE(StorageValues::SameBits(CDS::GetSecuredDouble(storage, "none", d), d));
    EXPECT_EQ(CDS::GetVector3(storage, "none", {1, 2, 3}).y, 2.0f);
}

// Conversions among numbers, booleans and texts, and the kinds that never convert.
struct ConversionCase {
    const char* name;
    StorageValue stored;
    enum Target { Int, Long, Float, Double, Bool, Text, SecuredDouble, Enum } target;
    std::optional<std::string> expected;  // the result as text; none when the read must raise
};

// Brings each typed read to text, so one table can cover all targets. No row expects -1 or the
// text "default", so a stored value wrongly treated as absent shows up in the numeric and text
// reads.
std::string Read(const StorageDictionaryStorage& s, ConversionCase::Target target) {
    switch (target) {
        case ConversionCase::Int: return std::to_string(CDS::GetInt(s, "k", -1));
        case ConversionCase::Long: return std::to_string(CDS::GetLong(s, "k", -1));
        case ConversionCase::Float: return Engine::FormatNumber(CDS::GetFloat(s, "k", -1));
        case ConversionCase::Double: return Engine::FormatNumber(CDS::GetDouble(s, "k", -1));
        case ConversionCase::Bool: return CDS::GetBool(s, "k", false) ? "true" : "false";
        case ConversionCase::Text: return CDS::GetString(s, "k", "default");
        case ConversionCase::SecuredDouble: return Engine::FormatNumber(CDS::GetSecuredDouble(s, "k", 0).Value());
        case ConversionCase::Enum: return std::to_string(static_cast<int>(CDS::Get<Shade>(s, "k", Shade::None)));
    }
    // Reached by none of the listed targets; it gives the function a value on the path after the
    // switch.
    return {};
}

class ConversionTable : public StorageAccessTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionTable, ReadsAsTheTargetKindOrRaises) {
    const ConversionCase& c = GetParam();
    BinaryDataStorage storage(Path());
    // Stored without a round trip through a file, so the table tests the conversion on reading
    // alone.
    storage.Set("k", c.stored);
    if (c.expected) {
        EXPECT_EQ(Read(storage, c.target), *c.expected);
    } else {
        EXPECT_THROW(Read(storage, c.target), StorageConversionError);
    }
}

// Halves go to the even neighbour: 2.5 gives 2 and -3.5 gives -4. Values outside the target raise
// instead of wrapping: 3e9 is above the int limit of 2147483647, and so is 2 to the power of 40.
// Text for a boolean ignores case and surrounding spaces, yet "1" raises although the numbers
// convert. Null reads as empty text but not as a number. Secured and plain doubles do not convert
// into each other in either direction. An enum goes through int, so 1.4 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConversionTable,
    ::testing::Values(
        ConversionCase{"IntAsDouble", StorageValue(7), ConversionCase::Double, "7"},
        ConversionCase{"DoubleAsIntRoundsHalfToEven", StorageValue(2.5), ConversionCase::Int, "2"},
        ConversionCase{"NegativeHalfToEven", StorageValue(-3.5), ConversionCase::Int, "-4"},
        ConversionCase{"DoubleBeyondIntRaises", StorageValue(3e9), ConversionCase::Int, std::nullopt},
        ConversionCase{"NanAsLongRaises", StorageValue(std::nan("")), ConversionCase::Long, std::nullopt},
        ConversionCase{"LongBeyondIntRaises", StorageValue(std::int64_t{1} << 40), ConversionCase::Int, std::nullopt},
        ConversionCase{"IntAsLong", StorageValue(-5), ConversionCase::Long, "-5"},
        ConversionCase{"DoubleAsFloatNarrows", StorageValue(0.1), ConversionCase::Float, "0.1"},
        ConversionCase{"TextAsDoubleInvariant", StorageValue(std::string("1.25")), ConversionCase::Double, "1.25"},
        ConversionCase{"BadTextAsIntRaises", StorageValue(std::string("12a")), ConversionCase::Int, std::nullopt},
        ConversionCase{"BoolAsInt", StorageValue(true), ConversionCase::Int, "1"},
        ConversionCase{"ZeroAsBool", StorageValue(0.0), ConversionCase::Bool, "false"},
        ConversionCase{"TextAsBool", StorageValue(std::string(" TRUE ")), ConversionCase::Bool, "true"},
        ConversionCase{"OtherTextAsBoolRaises", StorageValue(std::string("1")), ConversionCase::Bool, std::nullopt},
        ConversionCase{"DoubleAsText", StorageValue(0.1), ConversionCase::Text, "0.1"},
        ConversionCase{"BoolAsText", StorageValue(false), ConversionCase::Text, "False"},
        ConversionCase{"NullAsText", StorageValue(), ConversionCase::Text, ""},
        ConversionCase{"NullAsIntRaises", StorageValue(), ConversionCase::Int, std::nullopt},
        ConversionCase{"PlainDoubleIsNotSecured", StorageValue(2.0), ConversionCase::SecuredDouble, std::nullopt},
        ConversionCase{"SecuredIsNotPlain", StorageValue(Vesk::SecuredDouble(2.0)), ConversionCase::Double,
                       std::nullopt},
        ConversionCase{"VectorIsNotANumber", StorageValue(Engine::Vector2(1, 2)), ConversionCase::Float,
                       std::nullopt},
        ConversionCase{"IntAsEnum", StorageValue(2), ConversionCase::Enum, "2"},
        ConversionCase{"DoubleAsEnumThroughInt", StorageValue(1.4), ConversionCase::Enum, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageAccessTest, DetailDescriptionListsEveryEntry) {
    BinaryDataStorage storage(Path());
    CDS::SetBool(storage, "flag", true);
    storage.Set("nothing", StorageValue());
    CDS::SetDouble(storage, "vip-reminded", 86400.0);
    // The level line comes from the opening, not from this test. The null entry has empty
    // parentheses and keeps the space before its line end, and 86400.0 prints without a decimal
    // part.
    EXPECT_EQ(CDS::DetailDescription(storage),
              "__level__  =>  (Vesk.SecuredInt) 1\n"
              "flag  =>  (Boolean) True\n"
              "nothing  =>  () \n"
              "vip-reminded  =>  (Double) 86400");
}

TEST_F(StorageAccessTest, DocumentPathsStayInsideTheFolder) {
    EXPECT_EQ(FileUtils::GetDocumentPath("man.dat"), (Documents().Path() / "man.dat").string());
    // Both names contain a separator; the first would leave the folder and the second would reach
    // below it, and both raise.
    EXPECT_THROW(FileUtils::GetDocumentPath("../man.dat"), std::runtime_error);
    EXPECT_THROW(FileUtils::GetDocumentPath("a/b.dat"), std::runtime_error);
}

TEST_F(StorageAccessTest, TheTemporaryFolderTakesPlainNamesOnly) {
    const std::string folder = FileUtils::GetTemporaryDirectory();
    EXPECT_FALSE(folder.empty());
    EXPECT_EQ(FileUtils::GetTemporaryDirectory(), folder) << "asked once, kept";
    EXPECT_EQ(FileUtils::GetTemporaryPath("shot.png"), (std::filesystem::path(folder) / "shot.png").string());
    // The empty name and "." would mean the folder itself, ".." its parent. The backslash is
    // refused too, even where the platform does not treat it as a separator.
    for (const char* name : {"", ".", "..", "../shot.png", "a/b.png", "a\\b.png"}) {
        EXPECT_THROW(FileUtils::GetTemporaryPath(name), std::runtime_error) << name;
    }
}

TEST_F(StorageAccessTest, TexturesAndSpritesGoToPngFilesAndBack) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 3);
    for (int y = 0; y < 3; ++y) {
        // Red depends on x alone and green on y alone, so each pixel has its own colour and a
        // swapped or mirrored axis would be noticed. The largest values, 180 and 160, fit in a
        // byte.
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Engine::Color32(static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 80), 7, 255));
    }
    texture->Apply();
    const std::string file = FileUtils::GetDocumentPath("texture.png");
    ASSERT_TRUE(FileUtils::TextureToFile(*texture, file));
    std::unique_ptr<Engine::Texture2D> back = FileUtils::FileToTexture(file);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->width(), 4);
    ASSERT_EQ(back->height(), 3);
    // The far corner, with red 180 and green 160, is the pixel that a flipped or shifted image
    // would get wrong.
    EXPECT_EQ(back->GetPixel(3, 2), texture->GetPixel(3, 2));
    EXPECT_EQ(FileUtils::GetTextureBytes(*texture), texture->EncodeToPNG());
    // A file that does not exist gives null instead of raising.
    EXPECT_EQ(FileUtils::FileToTexture(FileUtils::GetDocumentPath("nothing.png")), nullptr);

    // A sprite of the texture's 2 x 2 region from (1, 1): only those pixels.
    auto sprite = Engine::UI::Sprite::Create(texture, Engine::Rect(1.0f, 1.0f, 2.5f, 2.0f), {0.5f, 0.5f}, 100.0f);
    const std::string spriteFile = FileUtils::GetDocumentPath("sprite.png");
    ASSERT_TRUE(FileUtils::SpriteToFile(*sprite, spriteFile));
    std::unique_ptr<Engine::Texture2D> region = FileUtils::FileToTexture(spriteFile);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->width(), 2) << "the width is truncated";
    EXPECT_EQ(region->height(), 2);
    // Pixels of the region count from its own corner, so (0, 0) is the texture's (1, 1) and (1, 1)
    // its (2, 2).
    EXPECT_EQ(region->GetPixel(0, 0), texture->GetPixel(1, 1));
    EXPECT_EQ(region->GetPixel(1, 1), texture->GetPixel(2, 2));
    EXPECT_EQ(FileUtils::GetSpriteBytes(*sprite), region->EncodeToPNG());
}

TEST_F(StorageAccessTest, CopyStreamCopiesEveryByteAcrossBufferBoundaries) {
    // 65541 bytes are two full blocks of 32768 and a rest of 5, so a copy in such blocks has to
    // repeat and then handle a short last read.
    std::string data(32768 * 2 + 5, '\0');
    // The pattern repeats every 251 bytes, which does not divide 32768. Each block therefore
    // starts at a different point of it, and a block that is repeated, swapped or dropped changes
    // the result.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 % 251);
    std::istringstream in(data);
    std::ostringstream out;
    FileUtils::CopyStream(in, out);
    EXPECT_EQ(out.str(), data);
    EXPECT_EQ(FileUtils::GetFreeDiskSpace(), 0);
}

}  // namespace
