/*
 * Registers the foundation's reflected types with the engine runtime in one pass, under the name
 * "foundation". The code is one function holding a flat list: a single Registration object is
 * created first and then handed to each line in turn. ENGINE_REGISTER names the type itself, so a
 * type added to the list also needs its declaration to be visible through the includes above the
 * function.
 */
#include "foundation/FoundationRegistration.h"

// reflected headers: begin
#include "foundation/binding/BindingData.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/binding/DataBinderDebugger.h"
#include "foundation/binding/DataConverter.h"
#include "foundation/binding/Formatter.h"
#include "foundation/binding/GameObjectActivator.h"
#include "foundation/binding/Logify.h"
#include "foundation/binding/ObjectDataProvider.h"
#include "foundation/binding/PrimitiveDataProvider.h"
#include "foundation/binding/QualitySettingDataProvider.h"
#include "foundation/binding/ScriptDataProvider.h"
#include "foundation/binding/StaticDataProvider.h"
#include "foundation/binding/TextConcat.h"
#include "foundation/localization/Keys.h"
#include "foundation/localization/LanguageButton.h"
#include "foundation/localization/LanguageMenu.h"
#include "foundation/localization/LocaleResource.h"
#include "foundation/localization/LocaleToken.h"
#include "foundation/localization/Localizer.h"
#include "foundation/reflection/MethodTrigger.h"
#include "foundation/utils/ScriptingDefineResource.h"
// reflected headers: end
#include "platform/runtime/Registration.h"

void RegisterFoundation() {
    // This local lives until the function returns, so its destructor runs after the last type has
    // been handed over.
    Engine::Registration registration("foundation");
    // reflected types: begin
    ENGINE_REGISTER(registration, BindingData);
    ENGINE_REGISTER(registration, LocaleEntry);
    ENGINE_REGISTER(registration, DataBinder);
    // A nested type has a line of its own; the line for DataBinder names just the outer class.
    ENGINE_REGISTER(registration, DataBinder::Member);
    ENGINE_REGISTER(registration, DataBinder::BindingTarget);
    ENGINE_REGISTER(registration, DataBinderDebugger);
    ENGINE_REGISTER(registration, DataConverter);
    ENGINE_REGISTER(registration, Formatter);
    ENGINE_REGISTER(registration, GameObjectActivator);
    ENGINE_REGISTER(registration, Logify);
    ENGINE_REGISTER(registration, ObjectDataProvider);
    ENGINE_REGISTER(registration, PrimitiveDataProvider);
    // An engine type among the foundation's own: no include above is named after it, so its
    // declaration arrives through another header.
    ENGINE_REGISTER(registration, Engine::Render::QualitySettings);
    ENGINE_REGISTER(registration, QualitySettingDataProvider);
    ENGINE_REGISTER(registration, ScriptDataProvider);
    ENGINE_REGISTER(registration, StaticDataProvider);
    ENGINE_REGISTER(registration, TextConcat);
    ENGINE_REGISTER(registration, Keys);
    ENGINE_REGISTER(registration, LanguageButton);
    ENGINE_REGISTER(registration, LanguageMenu);
    // Here the nested type comes before its outer class, while those of DataBinder come after it.
    ENGINE_REGISTER(registration, LocaleResource::Category);
    ENGINE_REGISTER(registration, LocaleResource);
    ENGINE_REGISTER(registration, LocaleToken);
    ENGINE_REGISTER(registration, Localizer);
    ENGINE_REGISTER(registration, Vesk::MethodTrigger);
    ENGINE_REGISTER(registration, Tolvane::ScriptingDefineResource);
    // reflected types: end
}
