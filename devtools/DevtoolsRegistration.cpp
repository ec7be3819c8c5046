/*
 * Registers the component types of the developer tools with the engine's runtime under the name
 * "devtools". Both blocks between the "reflected" markers belong together: the headers declare the
 * types that the list in RegisterDevtools names. One header can serve several entries, as the
 * dropdown header does for three, so the two blocks differ in length. Plain helpers such as
 * DebugUtils and DevPaths, which are not components, do not appear.
 */
#include "devtools/DevtoolsRegistration.h"

// reflected headers: begin
#include "devtools/BackdoorButton.h"
#include "devtools/DebugCanvas.h"
#include "devtools/DebugUI.h"
#include "devtools/Dropdowns.h"
#include "devtools/MasterTool.h"
#include "devtools/MasterToolSample.h"
#include "devtools/PatternTrigger.h"
#include "devtools/QualityControl.h"
#include "devtools/QualitySettingProperty.h"
#include "devtools/SpriteAtlasTool.h"
#include "devtools/buildprep/AutoAssignFields.h"
#include "devtools/buildprep/BuildPreparation.h"
#include "devtools/buildprep/Inspectors.h"
#include "devtools/editor/EditorAd.h"
#include "devtools/editor/EditorMediation.h"
#include "devtools/editor/EditorPanels.h"
#include "devtools/editor/MockCanvas.h"
#include "devtools/testing/ScreenRecorder.h"
#include "devtools/testing/TestComponents.h"
// reflected headers: end
#include "platform/runtime/Registration.h"

void RegisterDevtools() {
    // One registration object is shared by the whole list, and as a local it ends with the
    // function, so each entry has to stand inside this scope.
    Engine::Registration registration("devtools");
    // reflected types: begin
    ENGINE_REGISTER(registration, BackdoorButton);
    ENGINE_REGISTER(registration, DebugCanvas);
    ENGINE_REGISTER(registration, DebugUI);
    // The dropdown classes are listed base first, in the order in which their reflection blocks
    // name each other as bases.
    ENGINE_REGISTER(registration, AbstractDropdown);
    ENGINE_REGISTER(registration, EnumDropdown);
    ENGINE_REGISTER(registration, EnumPropertyDropdown);
    ENGINE_REGISTER(registration, MasterTool);
    // MasterTool::MethodsOf looks up a tool's class information and gives an empty list when there
    // is none, so a tool's marked methods show up only if its class is known to reflection.
    ENGINE_REGISTER(registration, MasterToolSample);
    ENGINE_REGISTER(registration, PatternTrigger);
    ENGINE_REGISTER(registration, QualityControl);
    ENGINE_REGISTER(registration, QualitySettingProperty);
    ENGINE_REGISTER(registration, SpriteAtlasTool);
    ENGINE_REGISTER(registration, AutoAssignFields);
    ENGINE_REGISTER(registration, DisableForBuild);
    ENGINE_REGISTER(registration, NullifyForBuild);
    ENGINE_REGISTER(registration, PostBuildSettings);
    ENGINE_REGISTER(registration, DependencyInspector);
    ENGINE_REGISTER(registration, ObjectInspector);
    ENGINE_REGISTER(registration, IDChecker);
    ENGINE_REGISTER(registration, EditorAd);
    ENGINE_REGISTER(registration, EditorMediationSettings);
    ENGINE_REGISTER(registration, EditorBannerAd);
    ENGINE_REGISTER(registration, EditorDialog);
    ENGINE_REGISTER(registration, EditorSheet);
    ENGINE_REGISTER(registration, EditorPurchaseSheet);
    ENGINE_REGISTER(registration, EditorRestoreSheet);
    ENGINE_REGISTER(registration, EditorStore);
    ENGINE_REGISTER(registration, EditorShare);
    ENGINE_REGISTER(registration, MockCanvas);
    ENGINE_REGISTER(registration, ScreenRecorder);
    ENGINE_REGISTER(registration, FakeSpeedupTest);
    ENGINE_REGISTER(registration, HairCapture);
    ENGINE_REGISTER(registration, Test);
    ENGINE_REGISTER(registration, JsonStorageTest);
    // reflected types: end
}
