#pragma once
// DebugCanvas: the developer canvas, one instance at a time, kept across scene loads.
// When created: if an instance exists already this object is destroyed; otherwise it becomes
// Instance and is kept (it must be a root object). Show/Hide (de)activate its object;
// ToggleQuality inverts the quality panel (the QualityControl below it, inactive ones included);
// ToggleDebugPanel does nothing.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class DebugCanvas : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> debugPanel;

    static DebugCanvas* Instance() { return instance.Get(); }

    void Show();
    void Hide();
    void ToggleQuality();
    void ToggleQuality(const std::string& ignored);
    void ToggleDebugPanel() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<DebugCanvas> instance;
};
