/*
 * Registers the members of the binding tests' provider and target classes under their names with
 * the reflection registry, so that binding paths and target names given as text can find them.
 */
#include "tests/foundation/binding/BindingTestTypes.h"

#include "platform/runtime/Reflection.h"
#include "tests/support/ReflectAtLoad.h"

TEST_REFLECT(BindingTests::Wallet) {
    using W = BindingTests::Wallet;
    ENGINE_FIELD(gold);
    ENGINE_FIELD(owner);
    ENGINE_FIELD(next);
    BindableObjects::Register<W>();
}

TEST_REFLECT(BindingTests::ShopView) {
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(wallet);
    ENGINE_FIELD(title);
    ENGINE_FIELD(level);
    ENGINE_FIELD(motto);
    ENGINE_PROPERTY(Gold);
    ENGINE_METHOD(Twice);
    ENGINE_METHOD(Scaled);
}

TEST_REFLECT(BindingTests::Gauge) {
    using G = BindingTests::Gauge;
    ENGINE_FIELD(fill);
    ENGINE_PROPERTY(Value, SetValue);
    ENGINE_METHOD(Receive);
    // Pulse is overloaded, so a cast picks each signature. Both go in under one name, which makes
    // a lookup of "Pulse" ambiguous.
    reflect.Method("Pulse", static_cast<void (G::*)()>(&G::Pulse));
    reflect.Method("Pulse", static_cast<void (G::*)(int)>(&G::Pulse));
    ENGINE_METHOD(Hidden).Private();
}

TEST_REFLECT(BindingTests::Tuning) {
    ENGINE_FIELD(maxLevel);
    ENGINE_FIELD(instanceOnly);
}
