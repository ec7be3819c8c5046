/*
 * Keeps a mutex-guarded current number format and an immutable invariant one, both created on
 * first use as function-local statics.
 */
#include "platform/runtime/NumberFormatInfo.h"

#include <mutex>
#include <utility>

namespace Engine {

namespace {

std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

// Touch the returned object only while holding CurrentMutex().
NumberFormatInfo& CurrentStorage() {
    static NumberFormatInfo current;
    return current;
}

}  // namespace

const NumberFormatInfo& NumberFormatInfo::Invariant() {
    static const NumberFormatInfo invariant;
    return invariant;
}

NumberFormatInfo NumberFormatInfo::Current() {
    std::lock_guard lock(CurrentMutex());
    // The copy is made before the lock is released.
    return CurrentStorage();
}

void NumberFormatInfo::SetCurrent(NumberFormatInfo info) {
    std::lock_guard lock(CurrentMutex());
    CurrentStorage() = std::move(info);
}

}  // namespace Engine
