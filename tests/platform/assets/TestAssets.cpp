/*
 * Tells the reflection system which fields, base classes, interfaces and factories the fixture
 * asset classes have, so that the loader can fill them from JSON. The registrations take effect at
 * load, in the order they are written. That order matters for Money, whose custom reader has to be
 * in place before the fields of Config are registered.
 */
#include "tests/platform/assets/TestAssets.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "tests/support/ReflectAtLoad.h"

using namespace AssetFixtures;
using Engine::SerializeField;

TEST_REFLECT(AssetFixtures::Bonus) {
    ENGINE_SERIALIZE_FIELD(kind);
    ENGINE_SERIALIZE_FIELD(amount);
    ENGINE_SERIALIZE_FIELD(data);
}

TEST_REFLECT(AssetFixtures::Money) { ENGINE_SERIALIZE_FIELD(value); }

TEST_REFLECT(AssetFixtures::ITarget) {}

// Registered before Config's fields (whose registration derives a record reader for Money), so
// that the test shows a custom reader is not replaced by a later derived one.
static const bool moneyReader = [] {
    // Takes a bare JSON number, whole or fractional, so 12 and 12.5 both load. The text "12"
    // reports an error and returns false before money is touched.
    Engine::AssetValues::RegisterReader<Money>(
        [](const nlohmann::json& json, Money& money, Engine::AssetReadContext& context) {
            if (!json.is_number()) {
                context.Error("expected an amount");
                return false;
            }
            money.value = json.get<double>();
            return true;
        });
    return true;
}();

TEST_REFLECT(AssetFixtures::Config) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(title);
    ENGINE_SERIALIZE_FIELD(count);
    ENGINE_SERIALIZE_FIELD(rate);
    ENGINE_SERIALIZE_FIELD(scale);
    ENGINE_SERIALIZE_FIELD(flag);
    ENGINE_SERIALIZE_FIELD(small);
    ENGINE_SERIALIZE_FIELD(big);
    ENGINE_SERIALIZE_FIELD(tier);
    ENGINE_SERIALIZE_FIELD(tags);
    ENGINE_SERIALIZE_FIELD(main);
    ENGINE_SERIALIZE_FIELD(bonuses);
    ENGINE_SERIALIZE_FIELD(note);
    ENGINE_SERIALIZE_FIELD(icon);
    ENGINE_SERIALIZE_FIELD(offset);
    ENGINE_SERIALIZE_FIELD(tint);
    ENGINE_SERIALIZE_FIELD(next);
    ENGINE_SERIALIZE_FIELD(links);
    ENGINE_SERIALIZE_FIELD(target);
    ENGINE_SERIALIZE_FIELD(price);
    reflect.Factory();
}

TEST_REFLECT(AssetFixtures::Other) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(value);
    reflect.Factory();
}

TEST_REFLECT(AssetFixtures::Target) {
    reflect.Base<Engine::Asset>();
    // ITarget is not an Asset, so the interface is declared beside the base class; Config::target
    // is a reference of this interface type.
    reflect.Implements<ITarget>();
    ENGINE_SERIALIZE_FIELD(power);
    reflect.Factory();
}

TEST_REFLECT(AssetFixtures::Abstract) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(guid);
}

TEST_REFLECT(AssetFixtures::Derived) {
    reflect.Base<Abstract>();
    // The key "secret" differs from the member name secret_, so both are spelled out here.
    SerializeField(reflect, "secret", &Derived::secret_).Private();
    ENGINE_SERIALIZE_FIELD(level);
    reflect.Factory();
}

TEST_REFLECT(AssetFixtures::DerivedMore) {
    reflect.Base<Derived>();
    ENGINE_SERIALIZE_FIELD(extra);
    reflect.Factory();
}
