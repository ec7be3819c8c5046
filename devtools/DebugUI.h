#pragma once
// DebugUI: the cheat panel, a data provider (filter "default") whose scene buttons call the
// actions below. "Signal": the data-changed event with mask 255 and the panel as data.
//
// Amounts: Gold starts at 1000, Diamond at 10, kept for the life of the object. MulGold/MulDiamond
// multiply them (signal); AddGold/AddDiamond grant them to the current world. Aliasing and Shadow
// read the engine's quality settings; StressTs is the last network-clock timing.
//
// ShiftVisualLevel(aspect, up) on the current world:
// - up: the first generator of SortedGenerators with evolveVisual at level 0 is raised to level 1
//   (CummulatedUpgrade: prerequisites first, nothing paid) and selected when selectable;
// - down: of the generators with evolveVisual above level 0, in reverse sorted order, the second
//   (the one below the current visual level); every generator in reverse sorted order before it
//   is reset (ClearUpgrades). With fewer than two such generators, every generator is reset;
// - then the aspect refreshes its visual level and its selected generator.
//
// SwitchShadow: the next shadow quality (after the last, the first); ToggleMssa: 0 becomes 2, any
// other sample count 0, logged "Aliasing {0}"; both signal. ToggleGameCamera/ToggleMainCanvas/
// ToggleUICamera invert the current room's room camera, the first canvas named "MainCanvas", the
// first camera whose lower-case name contains "ui"; nothing when not found. ToggleSMRMR swaps the
// current room's skinned meshes for static ones in their bind pose, and back.
// Stress(): five network-clock exchanges take up to five time-outs, so they run on a worker; the
// result is handed to the main thread in the next Update (StressTs, then data-changed with every
// bit set). A Stress while one runs is ignored; the object waits for its worker when destroyed.
// When enabled the panel signals, so that its widgets show the current values.
#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "economy/items/AspectType.h"
#include "economy/secured/SecuredDouble.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Text.h"

class Aspect;
namespace Vesk {
class World;
}

class DebugUI : public Engine::Behaviour, public IDataProvider {
public:
    DebugUI();
    DebugUI(const DebugUI& other);
    ~DebugUI() override;

    DataChangedEvent OnDataChangedEvent;
    Engine::Ref<Engine::SceneObject> activeGroup;
    Engine::Ref<Engine::UI::Text> infoText;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(DebugUI); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    Vesk::SecuredDouble Gold() const { return gold; }
    Vesk::SecuredDouble Diamond() const { return diamond; }
    int Aliasing() const { return Engine::Render::QualitySettings::antiAliasing(); }
    Engine::Render::QualitySettings::ShadowQuality Shadow() const;
    std::string ShadowName() const;
    double StressTs() const { return stressTs; }

    void MulGold(float factor);
    void MulDiamond(float factor);
    void AddGold();
    void AddDiamond();
    void ShiftHealth(bool up) { ShiftVisualLevel(AspectType::Health, up); }
    void ShiftCareer(bool up) { ShiftVisualLevel(AspectType::Career, up); }
    void ShiftSocial(bool up) { ShiftVisualLevel(AspectType::Social, up); }
    void SwitchShadow();
    void ToggleMssa();
    void ToggleGameCamera();
    void ToggleMainCanvas();
    void ToggleUICamera();
    void ToggleSMRMR();
    void Stress();
    void ToggleObject(Engine::SceneObject* object);
    void Toggle() {}

    static void ShiftVisualLevel(Aspect& aspect, bool up);
    // ToggleSMRMR's swap for every skinned renderer below root, inactive ones included.
    static void SwapSkinnedMeshes(Engine::SceneObject& root);
    void ShiftVisualLevel(AspectType type, bool up);

    // Whether a timing runs on the worker.
    bool Stressing() const { return stressWorker.joinable(); }
    // The timing Stress runs on its worker: the network clock's, unless a test gives another.
    std::function<double(int)> stressTiming;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Signal(std::int32_t mask = 255);
    void JoinStress();

    Vesk::SecuredDouble gold{1000.0};
    Vesk::SecuredDouble diamond{10.0};
    double stressTs = 0.0;

    std::thread stressWorker;
    // Written by the worker once, read by the main thread after `stressDone`.
    std::shared_ptr<std::atomic<bool>> stressDone;
    std::shared_ptr<double> stressResult;
};
