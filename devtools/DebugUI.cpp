/*
 * Carries out the cheat panel's commands: it grants currency, moves aspects between visual levels,
 * changes render settings, toggles cameras and canvases, and times the economy. Buttons call the
 * methods by reflected name, and labels read the reflected properties. A change to a displayed
 * value ends in Signal, which tells bound labels to read again. The timing runs on a worker
 * thread, and Update collects its result on the main thread.
 */
#include "devtools/DebugUI.h"

#include <algorithm>
#include <cctype>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/time/TimeController.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/core/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Canvas.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"

ENGINE_REFLECT(DebugUI) {
    using D = DebugUI;
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(activeGroup);
    ENGINE_FIELD(infoText);
    ENGINE_PROPERTY(Gold);
    ENGINE_PROPERTY(Diamond);
    ENGINE_PROPERTY(Aliasing);
    // Published as the enum's name, so a label shows readable text.
    reflect.Property("Shadow", &D::ShadowName);
    ENGINE_PROPERTY(StressTs);
    ENGINE_METHOD(MulGold);
    ENGINE_METHOD(MulDiamond);
    ENGINE_METHOD(AddGold);
    ENGINE_METHOD(AddDiamond);
    ENGINE_METHOD(ShiftHealth);
    ENGINE_METHOD(ShiftCareer);
    ENGINE_METHOD(ShiftSocial);
    ENGINE_METHOD(SwitchShadow);
    ENGINE_METHOD(ToggleMssa);
    ENGINE_METHOD(ToggleGameCamera);
    ENGINE_METHOD(ToggleMainCanvas);
    ENGINE_METHOD(ToggleUICamera);
    ENGINE_METHOD(ToggleSMRMR);
    ENGINE_METHOD(Stress);
    ENGINE_METHOD(ToggleObject);
    ENGINE_METHOD(Toggle);
}

using Engine::Render::QualitySettings;

DebugUI::DebugUI() = default;
// A copy starts without a timing of its own.
DebugUI::DebugUI(const DebugUI& other)
    : Behaviour(other),
      IDataProvider(other),
      OnDataChangedEvent(other.OnDataChangedEvent),
      activeGroup(other.activeGroup),
      infoText(other.infoText),
      stressTiming(other.stressTiming),
      gold(other.gold),
      diamond(other.diamond),
      stressTs(other.stressTs) {}
// Destroying a std::thread that is still joinable ends the program, so the worker is joined first.
DebugUI::~DebugUI() { JoinStress(); }

Engine::Any DebugUI::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& DebugUI::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

QualitySettings::ShadowQuality DebugUI::Shadow() const { return QualitySettings::shadows(); }

std::string DebugUI::ShadowName() const {
    const auto* property = QualitySettings::FindProperty("shadows");
    const auto index = static_cast<std::size_t>(QualitySettings::shadows());
    // An unknown property or an index past the names gives an empty string.
    return property && index < property->enumNames.size() ? property->enumNames[index] : std::string();
}

void DebugUI::Awake() {
    if (Engine::SceneObject* group = activeGroup.Get()) group->SetActive(false);
}

// Refreshes the bound labels whenever the panel is opened.
void DebugUI::OnEnable() { Signal(); }

void DebugUI::Signal(std::int32_t mask) { OnDataChangedEvent.Invoke(this, mask, GetData()); }

void DebugUI::MulGold(float factor) {
    // Changes only the amount to be granted; the player's gold stays as it is until AddGold.
    gold = gold * static_cast<double>(factor);
    Signal();
}

void DebugUI::MulDiamond(float factor) {
    diamond = diamond * static_cast<double>(factor);
    Signal();
}

void DebugUI::AddGold() {
    if (Vesk::World* world = Vesk::World::Current()) world->AddGold(gold);
}

void DebugUI::AddDiamond() {
    if (Vesk::World* world = Vesk::World::Current()) world->AddDiamond(diamond);
}

void DebugUI::ShiftVisualLevel(AspectType type, bool up) {
    Vesk::World* world = Vesk::World::Current();
    if (!world) return;
    if (Aspect* aspect = world->GetAspect(type)) ShiftVisualLevel(*aspect, up);
}

void DebugUI::ShiftVisualLevel(Aspect& aspect, bool up) {
    const std::vector<Engine::Ref<Generator>>& sorted = aspect.SortedGenerators();
    if (up) {
        // Buys one level of the first visual generator still at level 0 and stops: with levels 3,
        // 1, 0, 0 the third one goes to 1. When none is at 0, nothing is bought.
        for (const Engine::Ref<Generator>& ref : sorted) {
            Generator* g = ref.Get();
            if (!g || !g->evolveVisual || g->CurrentLevel() != 0) continue;
            g->CummulatedUpgrade(1);
            if (g->selectable) g->Select();
            break;
        }
    } else {
        // The generator below the current visual level; none with fewer than two owned.
        Generator* keep = nullptr;
        // Counted from the top: with levels 3, 1, 0 the second is owned generator one and the
        // first is number two, so the first is kept and the others are cleared.
        int owned = 0;
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            Generator* g = it->Get();
            if (!g || !g->evolveVisual || g->CurrentLevel() <= 0) continue;
            if (++owned == 2) {
                keep = g;
                break;
            }
        }
        // Clears whatever lies above the kept generator, including those without visuals. With
        // nothing to keep, the loop runs to the end and clears the whole list.
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            Generator* g = it->Get();
            if (g == keep && keep) break;
            if (g) g->ClearUpgrades();
        }
    }
    // Both values depend on the levels just changed, so they are refreshed last.
    aspect.RefreshVisualLevel();
    aspect.RefreshSelectedGenerator();
}

void DebugUI::SwitchShadow() {
    const auto* property = QualitySettings::FindProperty("shadows");
    const int count = property ? static_cast<int>(property->enumNames.size()) : 1;
    // Steps to the next quality and wraps: with three names, 2 becomes 0. Without the property the
    // count is 1, which gives 0.
    const int next = (static_cast<int>(QualitySettings::shadows()) + 1) % count;
    QualitySettings::SetShadows(static_cast<QualitySettings::ShadowQuality>(next));
    Signal();
}

void DebugUI::ToggleMssa() {
    // Only 0 and 2 alternate; 4 or 8 go back to 0 instead of a negative count.
    QualitySettings::SetAntiAliasing(QualitySettings::antiAliasing() == 0 ? 2 : 0);
    Logger::Log<DebugUI>("Aliasing {0}", QualitySettings::antiAliasing());
    Signal();
}

void DebugUI::ToggleGameCamera() {
    auto* rooms = FindObjectOfType<RoomController>(true);
    AbstractRoom* room = rooms ? rooms->CurrentRoom() : nullptr;
    RoomCamera* rig = room ? room->roomCamera() : nullptr;
    Engine::Camera* camera = rig ? rig->cam() : nullptr;
    if (camera) camera->SetEnabled(!camera->enabled());
}

void DebugUI::ToggleMainCanvas() {
    // Inactive canvases are searched too; otherwise a canvas hidden by this method could not be
    // found and shown again.
    for (Engine::UI::Canvas* canvas : FindObjectsOfType<Engine::UI::Canvas>(true)) {
        if (canvas->sceneObject()->name() != "MainCanvas") continue;
        Engine::SceneObject* object = canvas->sceneObject();
        object->SetActive(!object->activeSelf());
        return;
    }
}

void DebugUI::ToggleUICamera() {
    for (Engine::Camera* camera : FindObjectsOfType<Engine::Camera>(true)) {
        std::string name = camera->sceneObject()->name();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The first camera with "ui" anywhere in its lower-cased name is toggled, and the search
        // ends.
        if (name.find("ui") == std::string::npos) continue;
        camera->SetEnabled(!camera->enabled());
        return;
    }
}

void DebugUI::ToggleSMRMR() {
    auto* rooms = FindObjectOfType<RoomController>(true);
    AbstractRoom* room = rooms ? rooms->CurrentRoom() : nullptr;
    if (room) SwapSkinnedMeshes(*room->sceneObject());
}

void DebugUI::SwapSkinnedMeshes(Engine::SceneObject& root) {
    using namespace Engine::Render;
    // Each skinned mesh gets a plain renderer and filter on the same object, created once and
    // reused. The first call shows the static mesh with the same materials; the next brings the
    // skinned one back.
    for (SkinnedMeshRenderer* skinned : root.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        Engine::SceneObject* object = skinned->sceneObject();
        auto* plain = object->GetComponent<MeshRenderer>();
        if (!plain) plain = object->AddComponent<MeshRenderer>();
        auto* filter = object->GetComponent<MeshFilter>();
        if (!filter) filter = object->AddComponent<MeshFilter>();
        if (skinned->enabled()) {
            skinned->SetEnabled(false);
            plain->SetEnabled(true);
            plain->SetSharedMaterials(skinned->sharedMaterials());
            filter->SetSharedMesh(skinned->sharedMesh());
        } else {
            skinned->SetEnabled(true);
            plain->SetEnabled(false);
        }
    }
}

void DebugUI::Stress() {
    // One timing at a time: assigning to a std::thread that is still joinable would end the
    // program.
    if (Stressing()) return;
    stressDone = std::make_shared<std::atomic<bool>>(false);
    stressResult = std::make_shared<double>(0.0);
    std::function<double(int)> timing = stressTiming;
    if (!timing) timing = [](int count) { return Vesk::TimeController::Instance().Stress(count); };
    // The worker holds shared results and its own copy of the function, not this component, so it
    // touches none of the component's fields.
    stressWorker = std::thread([done = stressDone, result = stressResult, timing = std::move(timing)] {
        *result = timing(5);
        // Release here pairs with acquire in Update: once the flag reads true, the result written
        // before it is visible to the main thread.
        done->store(true, std::memory_order_release);
    });
}

void DebugUI::Update() {
    if (!stressDone || !stressDone->load(std::memory_order_acquire)) return;
    // The flag is the worker's last step, so this join hardly waits.
    JoinStress();
    stressTs = *stressResult;
    // Dropping the flag makes Update return early again, so each result is taken once.
    stressDone.reset();
    Signal(-1);
}

void DebugUI::JoinStress() {
    if (stressWorker.joinable()) stressWorker.join();
}

// Waits for a running timing to finish, so destroying the panel can block for that long.
void DebugUI::OnDestroy() { JoinStress(); }

void DebugUI::ToggleObject(Engine::SceneObject* object) {
    if (object) object->SetActive(!object->activeSelf());
}
