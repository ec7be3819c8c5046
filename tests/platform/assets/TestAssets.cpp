#include "tests/platform/assets/TestAssets.h"

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "tests/support/ReflectAtLoad.h"

using namespace AssetFixtures;
using Engine::SerializeField;

TEST_REFLECT(AssetFixtures::Bonus) {
    SerializeField(reflect, "kind", &Bonus::kind);
    SerializeField(reflect, "amount", &Bonus::amount);
    SerializeField(reflect, "data", &Bonus::data);
}

TEST_REFLECT(AssetFixtures::Money) { SerializeField(reflect, "value", &Money::value); }

TEST_REFLECT(AssetFixtures::ITarget) {}

// Registered before Config's fields (whose registration derives a record reader for Money), so
// that the test shows a custom reader is not replaced by a later derived one.
static const bool moneyReader = [] {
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
    SerializeField(reflect, "title", &Config::title);
    SerializeField(reflect, "count", &Config::count);
    SerializeField(reflect, "rate", &Config::rate);
    SerializeField(reflect, "scale", &Config::scale);
    SerializeField(reflect, "flag", &Config::flag);
    SerializeField(reflect, "small", &Config::small);
    SerializeField(reflect, "big", &Config::big);
    SerializeField(reflect, "tier", &Config::tier);
    SerializeField(reflect, "tags", &Config::tags);
    SerializeField(reflect, "main", &Config::main);
    SerializeField(reflect, "bonuses", &Config::bonuses);
    SerializeField(reflect, "note", &Config::note);
    SerializeField(reflect, "icon", &Config::icon);
    SerializeField(reflect, "offset", &Config::offset);
    SerializeField(reflect, "tint", &Config::tint);
    SerializeField(reflect, "next", &Config::next);
    SerializeField(reflect, "links", &Config::links);
    SerializeField(reflect, "target", &Config::target);
    SerializeField(reflect, "price", &Config::price);
    reflect.Factory();
}

TEST_REFLECT(AssetFixtures::Other) {
    reflect.Base<Engine::Asset>();
    SerializeField(reflect, "value", &Other::value);
    reflect.Factory();
}

TEST_REFLECT(AssetFixtures::Target) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<ITarget>();
    SerializeField(reflect, "power", &Target::power);
    reflect.Factory();
}

TEST_REFLECT(AssetFixtures::Abstract) {
    reflect.Base<Engine::Asset>();
    SerializeField(reflect, "guid", &Abstract::guid);
}

TEST_REFLECT(AssetFixtures::Derived) {
    reflect.Base<Abstract>();
    SerializeField(reflect, "secret", &Derived::secret_).Private();
    SerializeField(reflect, "level", &Derived::level);
    reflect.Factory();
}

TEST_REFLECT(AssetFixtures::DerivedMore) {
    reflect.Base<Derived>();
    SerializeField(reflect, "extra", &DerivedMore::extra);
    reflect.Factory();
}
