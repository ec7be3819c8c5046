/*
 * Builds the on-disk tables that the localization tests load, and counts language announcements.
 * WriteTables turns plain structs into one JSON resource per language plus an index that lists
 * them, then makes that folder the resources root. SetUp subscribes the counter and sets an
 * English device before a test can load a Localizer, so the announcement made on loading is
 * counted too.
 */
#include "tests/foundation/localization/LocalizationFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/assets/Resources.h"

namespace LocalizationTests {

namespace {

// The handler keeps a raw pointer to the counter, so the counter must live as long as the
// subscription; here it is a member of the fixture.
Vesk::EventDispatcher::Handler Counter(LocalizationFixture* owner, int* count) {
    return Vesk::EventDispatcher::Handler(owner, "CountChange", [count](Vesk::EventType, const Engine::Any&) {
        ++*count;
    });
}

}  // namespace

void LocalizationFixture::SetUp() {
    EngineFixture::SetUp();
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::LanguageChanged, Counter(this, &languageChanges));
    SetDevice(Engine::SystemLanguage::English);
}

void LocalizationFixture::TearDown() {
    Engine::DeviceLanguage::SetForTests(std::nullopt);
    EngineFixture::TearDown();
}

void LocalizationFixture::WriteTables(const std::vector<Table>& tables) {
    const std::filesystem::path folder = resources_ / "Localization";
    std::filesystem::create_directories(folder);
    nlohmann::json names = nlohmann::json::array();
    for (const Table& table : tables) {
        nlohmann::json categories = nlohmann::json::array();
        for (const Entry& entry : table.entries) {
            const std::string category = entry.key.substr(0, entry.key.find('/'));
            // A new category starts whenever the prefix differs from that of the previous entry,
            // so entries of one category must be adjacent. Main, Main, Common gives two
            // categories, but Main, Common, Main would give three. The empty test comes first
            // because back() needs an element.
            if (categories.empty() || categories.back()["name"] != category) {
                categories.push_back({{"name", category}, {"translations", nlohmann::json::array()}});
            }
            nlohmann::json data = {{"kind", entry.kind}, {"text", entry.text}};
            if (!entry.asset.empty()) data["asset"] = entry.asset;
            categories.back()["translations"].push_back({{"key", entry.key}, {"data", data}});
        }
        const std::string name = "Localization/" + table.language;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything loads it.
        std::ofstream(resources_ / (name + ".json"))
            << nlohmann::json{{"type", "LocaleResource"},
                              {"fields", {{"language", table.language}, {"categories", categories}}}}
                   .dump();
        names.push_back(name);
    }
    // The names keep the order of the tables, which the Localizer later reports as the order of
    // its supported languages.
    std::ofstream(folder / "Localizer.json")
        << nlohmann::json{{"type", "Localizer"}, {"fields", {{"resources", names}}}}.dump();
    Engine::Resources::SetRoot(resources_.Path());
}

// French deliberately lacks "Main/Only English" and "Common/Gems", which gives tests a key that
// must fall back to English.
std::vector<Table> EnglishAndFrench() {
    return {
        {"English",
         {{"Main/Quit", "Text", "Quit"},
          {"Main/Only English", "Text", "Only in English"},
          {"Common/Level", "Text", "Level {0}"},
          {"Common/Gems", "Text", "gems"}}},
        {"French", {{"Main/Quit", "Text", "Quitter"}, {"Common/Level", "Text", "Niveau {0}"}}},
    };
}

}  // namespace LocalizationTests
