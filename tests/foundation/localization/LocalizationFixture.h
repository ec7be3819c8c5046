#pragma once
// Translation tables written into a temporary resources folder, a settable device language, and a
// count of the language-change events on the global bus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/events/EventDispatcher.h"
#include "platform/runtime/SystemLanguage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace LocalizationTests {

struct Entry {
    Entry(std::string key_, std::string kind_, std::string text_, std::string asset_ = {})
        : key(std::move(key_)), kind(std::move(kind_)), text(std::move(text_)), asset(std::move(asset_)) {}
    std::string key;
    std::string kind;
    std::string text;
    std::string asset;
};

struct Table {
    std::string language;  // enumeration name
    std::vector<Entry> entries;
};

class LocalizationFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "Localization/Localizer" naming one resource per table, in order, and points the
    // resources folder at them.
    void WriteTables(const std::vector<Table>& tables);
    void SetDevice(Engine::SystemLanguage language) { Engine::DeviceLanguage::SetForTests(language); }

    int languageChanges = 0;

private:
    void CountChange(Vesk::EventType, const Engine::Any&) { ++languageChanges; }
    TestSupport::TempDir resources_;
};

// English and French tables shared by the component tests.
std::vector<Table> EnglishAndFrench();

}  // namespace LocalizationTests
