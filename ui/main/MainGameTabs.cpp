#include "ui/main/MainGameTabs.h"

#include <memory>

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(MainGameTabs) { reflect.Base<Engine::Behaviour>(); }

namespace {
std::unique_ptr<Tolvane::EventedFloat>& BottomY() {
    static std::unique_ptr<Tolvane::EventedFloat> value;
    return value;
}
}  // namespace

Tolvane::EventedFloat& MainGameTabs::DesiredCamBottomY() {
    auto& value = BottomY();
    if (!value) value = std::make_unique<Tolvane::EventedFloat>(0.0f);
    return *value;
}

void MainGameTabs::ResetForTests() { BottomY().reset(); }
