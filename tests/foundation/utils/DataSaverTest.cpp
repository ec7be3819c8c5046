#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/utils/DataSaver.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DocumentFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Tolvane::DataSaver;

namespace {

struct Progress {
    int level = 0;
    std::string name;
    friend bool operator==(const Progress&, const Progress&) = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, level, name)

struct Other {
    double x = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Other, x)

struct NotARecord {};
static_assert(!Tolvane::JsonSerializable<NotARecord>);

class DataSaverTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::DocumentFolder::SetForTests(dir.Path() / "data"); }
    void TearDown() override { Engine::DocumentFolder::Reset(); }

    std::string Folder() const { return (dir.Path() / "data").string(); }

    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
};

TEST_F(DataSaverTest, PathsStayInsideTheDataFolder) {
    EXPECT_EQ(DataSaver<Progress>::GetDataPath(std::nullopt), Folder() + "/gameData.dat");
    EXPECT_EQ(DataSaver<Progress>::GetDataPath(std::string("  \t")), Folder() + "/gameData.dat");
    EXPECT_EQ(DataSaver<Progress>::GetDataPath(std::string("")), Folder() + "/gameData.dat");
    EXPECT_EQ(DataSaver<Progress>("save.json").filePath, Folder() + "/save.json");
    for (const char* bad : {"../escape.json", "sub/file.json", "..", "/etc/passwd"}) {
        EXPECT_THROW(DataSaver<Progress>{std::string(bad)}, std::invalid_argument) << bad;
    }
}

TEST_F(DataSaverTest, SaveLoadAndRemoveLogTheirLines) {
    const DataSaver<Progress> saver("progress.json");
    EXPECT_EQ(saver.LoadData(), Progress{});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "No file to load data"));

    ASSERT_TRUE(saver.SaveData({7, "seven"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Data saved at " + saver.filePath));
    const auto text = Engine::AtomicFile::ReadAll(saver.filePath);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find('\n'), std::string::npos);  // indented
    EXPECT_EQ(nlohmann::json::parse(*text)["level"], 7);

    EXPECT_EQ(saver.LoadData(), (Progress{7, "seven"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Data loaded from " + saver.filePath));

    saver.RemoveData();
    EXPECT_FALSE(std::filesystem::exists(saver.filePath));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Removed data at " + saver.filePath));
}

TEST_F(DataSaverTest, AFailedWriteIsNotReportedAsSaved) {
    const DataSaver<Progress> saver("progress.json");
    Engine::AtomicFile::InjectFaultForTests(Engine::AtomicWriteStep::Write, Engine::AtomicWriteFault::Fail);
    EXPECT_FALSE(saver.SaveData({1, "one"}));
    Engine::AtomicFile::ClearFaultForTests();
    for (const auto& line : log.Messages(Engine::LogLevel::Info)) EXPECT_EQ(line.find("Data saved at"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(saver.filePath));
}

TEST_F(DataSaverTest, JsonAndBinaryForms) {
    const DataSaver<Progress> saver("record.bin");
    EXPECT_EQ(saver.JsonDeserialize(), Progress{});
    EXPECT_EQ(saver.BinaryDeserialize(), Progress{});

    ASSERT_TRUE(saver.JsonSerialize({3, "json"}));
    EXPECT_EQ(saver.JsonDeserialize(), (Progress{3, "json"}));

    // A long record first, then a short one: the short one must not keep the old tail.
    ASSERT_TRUE(saver.BinarySerialize({123456, std::string(300, 'x')}));
    ASSERT_TRUE(saver.BinarySerialize({2, "bin"}));
    EXPECT_EQ(saver.BinaryDeserialize(), (Progress{2, "bin"}));

    // Another type's record, or bytes that do not decode, read as the default.
    ASSERT_TRUE(DataSaver<Other>("record.bin").BinarySerialize({2.5}));
    EXPECT_EQ(saver.BinaryDeserialize(), Progress{});
    ASSERT_TRUE(Engine::AtomicFile::WriteAll(saver.filePath, "\xff\x00garbage"));
    EXPECT_EQ(saver.BinaryDeserialize(), Progress{});
    ASSERT_TRUE(saver.JsonSerialize({3, "json"}));
    EXPECT_EQ(saver.BinaryDeserialize(), Progress{});
}

}  // namespace
