/*
 * Opens, counts and releases handles to plugin classes, and passes their static calls on to
 * NativePlugin::Invoke with the class name filled in.
 */
#include "platform/native/NativeClass.h"

#include "platform/native/NativePlugin.h"

namespace Engine {

NativeClass::NativeClass(std::string_view className) : name_(className) {
    if (!NativePlugin::HasClass(className)) {
        throw NativeError("ClassNotFoundException: " + name_);
    }
    // Counted only after the class check: a constructor that throws runs no destructor, so a
    // failed open leaves the count unchanged.
    NativePlugin::OnHandleOpened();
}

NativeClass::~NativeClass() { NativePlugin::OnHandleReleased(); }

NativeValue NativeClass::CallStaticValue(std::string_view method, std::vector<NativeValue> args) const {
    return NativePlugin::Invoke(name_, method, args);
}

void NativeClass::ThrowResultMismatch(std::string_view method, const NativeValue& result) const {
    throw NativeError(name_ + "." + std::string(method) + " answered " + std::string(NativeKindName(KindOf(result))) +
                      ", not the kind the caller reads");
}

}  // namespace Engine
