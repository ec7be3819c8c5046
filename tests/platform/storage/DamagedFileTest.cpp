// Damaged files set aside with their time, and only the newest copies kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/storage/DamagedFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class DamagedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed clock gives the copies known names and lets several fall into one second.
        Engine::DeviceClock::SetUtcNow(Engine::DateTime(2024, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc));
    }
    // The clock is shared by the process, so later tests need the real one back.
    void TearDown() override { Engine::DeviceClock::UseSystemClock(); }

    // Sorted as text, not by age: -10 and -11 come before -9.
    std::vector<std::string> Copies() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp_.Path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestSupport::TempDir temp_;
};

TEST_F(DamagedFileTest, ManyDamagesInOneSecondKeepTheThreeNewest) {
    const fs::path file = temp_ / "preferences.json";
    // Eleven rounds take the number from one digit to two. Within a second the first copy has no
    // number and the next ones count from 2, so round 11 yields -11. Text order would take -9 for
    // the newest; number order keeps 9, 10 and 11.
    for (int i = 1; i <= 11; ++i) {
        std::ofstream(file) << "damage " << i;
        const fs::path aside = Engine::DamagedFile::SetAside(file);
        // The copy just made is never among those dropped.
        std::ifstream in(aside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "damage " + std::to_string(i));
    }
    EXPECT_EQ(Copies(), (std::vector<std::string>{"preferences.json.damaged-20240101T120000Z-10",
                                                  "preferences.json.damaged-20240101T120000Z-11",
                                                  "preferences.json.damaged-20240101T120000Z-9"}));
}

TEST_F(DamagedFileTest, ACopyOfALaterSecondIsNewerThanNumberedCopiesOfAnEarlierOne) {
    const fs::path file = temp_ / "man.dat";
    // Leaves the plain name, -2 and -3 for 12:00:00. The copy of 12:00:01 is the fourth, so the
    // plain one of 12:00:00 is dropped as the oldest.
    for (int i = 0; i < 3; ++i) {
        std::ofstream(file) << "x";
        Engine::DamagedFile::SetAside(file);
    }
    Engine::DeviceClock::SetUtcNow(Engine::DateTime(2024, 1, 1, 12, 0, 1, Engine::DateTimeKind::Utc));
    std::ofstream(file) << "y";
    Engine::DamagedFile::SetAside(file);
    EXPECT_EQ(Copies(), (std::vector<std::string>{"man.dat.damaged-20240101T120000Z-2", "man.dat.damaged-20240101T120000Z-3",
                                                  "man.dat.damaged-20240101T120001Z"}));
}

TEST_F(DamagedFileTest, AFileThatCannotBeMovedIsAnError) {
    EXPECT_THROW(Engine::DamagedFile::SetAside(temp_ / "missing"), std::system_error);
}

}  // namespace
