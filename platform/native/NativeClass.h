#pragma once
// A handle to one class of the device's native plugin, opened by its fully qualified name.
//
// Every bridge call opens the class, makes one static call and lets the handle go, whether the
// call succeeded or threw (the destructor releases it, so an exception cannot leak a handle).
// Opening a class the plugin does not have throws NativeError, as does calling a method that the
// class lacks for the given argument kinds; errors raised inside the plugin come out of the call.
//
//   Engine::NativeClass utils("com.tarnwick.vesk.utils.Utils");
//   std::int32_t code = utils.CallStatic<std::int32_t>("getAppVersionCode");
//
// On this platform the calls reach the stand-in of NativePlugin.h. Main thread only, like the
// plugin itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/native/NativeValue.h"

namespace Engine {

class NativeClass {
public:
    explicit NativeClass(std::string_view className);
    ~NativeClass();
    NativeClass(const NativeClass&) = delete;
    NativeClass& operator=(const NativeClass&) = delete;

    const std::string& name() const { return name_; }

    NativeValue CallStaticValue(std::string_view method, std::vector<NativeValue> args) const;

    // R is void, bool, std::int32_t, std::int64_t, float or std::string; a result of another kind
    // throws NativeError (a null text reads as the empty text).
    template <class R = void, class... Args>
    R CallStatic(std::string_view method, const Args&... args) const {
        NativeValue result = CallStaticValue(method, {ToNative(args)...});
        if constexpr (std::is_void_v<R>) {
            return;
        } else if constexpr (std::is_same_v<R, std::string>) {
            if (std::holds_alternative<std::monostate>(result)) return std::string();
            return Expect<std::string>(method, result);
        } else {
            return Expect<R>(method, result);
        }
    }

private:
    template <class R>
    R Expect(std::string_view method, const NativeValue& result) const {
        if (const R* value = std::get_if<R>(&result)) return *value;
        ThrowResultMismatch(method, result);
    }
    [[noreturn]] void ThrowResultMismatch(std::string_view method, const NativeValue& result) const;

    std::string name_;
};

}  // namespace Engine
