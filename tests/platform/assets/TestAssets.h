#pragma once
// Small asset and record classes covering every kind of field the loader reads, and a fixture
// that points the resources folder at a temporary folder of JSON files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/assets/Resources.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/EnumInfo.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace AssetFixtures {

enum class Tier { Low = 1, Mid = 2, High = 3 };
ENGINE_DESCRIBE_ENUM(Tier, Low, Mid, High)

struct Bonus {
    std::string kind = "Gold";
    int amount = 0;
    Engine::Ref<Engine::Asset> data;

    // Any compares the values it holds, and a list of records needs == on its elements to compile.
    bool operator==(const Bonus&) const = default;
};

// A number kept in a shape of its own, read by a custom reader.
struct Money {
    double value = 0.0;
};

class ITarget {
public:
    virtual ~ITarget() = default;
    virtual int Power() const = 0;
};

class Config : public Engine::Asset {
public:
    std::string title = "Untitled";
    int count = 7;
    double rate = 0.5;
    float scale = 1.0f;
    bool flag = false;
    std::uint8_t small = 9;
    std::int64_t big = 0;
    Tier tier = Tier::Low;
    std::vector<std::string> tags{"default"};
    Bonus main;
    std::vector<Bonus> bonuses;
    std::optional<std::string> note = "preset";
    Engine::MediaRef icon{"default-icon"};
    Engine::Vector3 offset{1.0f, 2.0f, 3.0f};
    Engine::Color tint{0.5f, 0.5f, 0.5f, 0.5f};
    Engine::Ref<Config> next;
    std::vector<Engine::Ref<Config>> links;
    Engine::Ref<ITarget> target;
    Money price;
};

class Other : public Engine::Asset {
public:
    int value = 0;
};

class Target : public Engine::Asset, public ITarget {
public:
    int power = 1;
    int Power() const override { return power; }
};

// An asset class without a factory: content must name a concrete class for it.
class Abstract : public Engine::Asset {
public:
    std::string guid;
};

class Derived : public Abstract {
public:
    const std::string& secret() const { return secret_; }
    int level = 0;

private:
    ENGINE_REFLECTION_FRIEND;
    std::string secret_ = "none";
};

class DerivedMore : public Derived {
public:
    int extra = 0;
};

class ResourcesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::ResetForTests();
        Engine::Resources::SetRoot(root_.Path());
    }
    void TearDown() override { Engine::Resources::ResetForTests(); }

    // Writes <root>/<name>.json.
    void Write(const std::string& name, const std::string& content) {
        const auto path = root_.Path() / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // An asset of class Config with the given "fields" object.
    Config* LoadConfig(const std::string& fields, const std::string& name = "Config") {
        Write(name, R"({"fields": )" + fields + "}");
        return Engine::Resources::Load<Config>(name);
    }

    TestSupport::LogCapture& Logs() { return logs_; }
    const TestSupport::TempDir& Root() { return root_; }

private:
    TestSupport::LogCapture logs_;
    TestSupport::TempDir root_;
};

}  // namespace AssetFixtures
