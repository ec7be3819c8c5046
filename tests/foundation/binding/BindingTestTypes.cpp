#include "tests/foundation/binding/BindingTestTypes.h"

#include "platform/runtime/Reflection.h"
#include "tests/support/ReflectAtLoad.h"

TEST_REFLECT(BindingTests::Wallet) {
    using W = BindingTests::Wallet;
    reflect.Field("gold", &W::gold);
    reflect.Field("owner", &W::owner);
    reflect.Field("next", &W::next);
    BindableObjects::Register<W>();
}

TEST_REFLECT(BindingTests::ShopView) {
    using V = BindingTests::ShopView;
    reflect.Implements<IDataProvider>();
    reflect.Field("wallet", &V::wallet);
    reflect.Field("title", &V::title);
    reflect.Field("level", &V::level);
    reflect.Field("motto", &V::motto);
    reflect.Property("Gold", &V::Gold);
    reflect.Method("Twice", &V::Twice);
    reflect.Method("Scaled", &V::Scaled);
}

TEST_REFLECT(BindingTests::Gauge) {
    using G = BindingTests::Gauge;
    reflect.Field("fill", &G::fill);
    reflect.Property("Value", &G::Value, &G::SetValue);
    reflect.Method("Receive", &G::Receive);
    reflect.Method("Pulse", static_cast<void (G::*)()>(&G::Pulse));
    reflect.Method("Pulse", static_cast<void (G::*)(int)>(&G::Pulse));
    reflect.Method("Hidden", &G::Hidden).Private();
}

TEST_REFLECT(BindingTests::Tuning) {
    using T = BindingTests::Tuning;
    reflect.Field("maxLevel", &T::maxLevel);
    reflect.Field("instanceOnly", &T::instanceOnly);
}
