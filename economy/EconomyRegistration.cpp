/*
 * Registers the economy module's reflected types with the engine under the name "economy". The
 * includes supply the type declarations, and RegisterEconomy hands each type to a single
 * registration object that lives for the length of the call.
 */
#include "economy/EconomyRegistration.h"

// reflected headers: begin
#include "economy/items/AbstractBooster.h"
#include "economy/items/Aspect.h"
#include "economy/items/AspectBooster.h"
#include "economy/items/AvailableConditions.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/items/Upgradable.h"
#include "economy/items/UpgradableManager.h"
#include "economy/parameters/AspectParameters.h"
#include "economy/parameters/GeneratorParameters.h"
#include "economy/parameters/ParameterBinder.h"
#include "economy/parameters/ParameterListener.h"
#include "economy/parameters/ParameterSelector.h"
#include "economy/parameters/Parameters.h"
#include "economy/time/TimeFormatter.h"
#include "economy/time/TimeSpanPicker.h"
#include "economy/world/Configuration.h"
#include "economy/world/ConfigurationDataProvider.h"
#include "economy/world/ConstantDataProvider.h"
#include "economy/world/Constants.h"
#include "economy/world/GlobalConfig.h"
#include "economy/world/GlobalConfigDataProvider.h"
#include "economy/world/MiscController.h"
#include "economy/world/UniversalUpdatePasser.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "economy/world/WorldDataProvider.h"
// reflected headers: end
#include "platform/runtime/Registration.h"

// Registration happens only when this function is called, since nothing here runs at static
// initialisation. A new type needs both its header among the includes and a line of its own below.
void RegisterEconomy() {
    // One named local object is passed to all the lines below, so they belong to the same group.
    // It must be declared before them and is destroyed when the function returns.
    Engine::Registration registration("economy");
    // reflected types: begin
    ENGINE_REGISTER(registration, AbstractBooster);
    ENGINE_REGISTER(registration, Aspect);
    ENGINE_REGISTER(registration, AspectBooster);
    // A nested type needs its own line, because registering the enclosing class names only that
    // class. The qualified name is required here, outside the class.
    ENGINE_REGISTER(registration, AvailableConditions::GeneratorData);
    ENGINE_REGISTER(registration, AvailableConditions);
    ENGINE_REGISTER(registration, Booster);
    ENGINE_REGISTER(registration, BoosterManager);
    ENGINE_REGISTER(registration, Generator);
    ENGINE_REGISTER(registration, LivingEnv);
    ENGINE_REGISTER(registration, LivingItem);
    ENGINE_REGISTER(registration, LivingLife);
    // This function is in the global namespace, so types from Vesk are written with their prefix.
    // Neighbouring types can differ in this: Booster is global while Vesk::PowerUp is not.
    ENGINE_REGISTER(registration, Vesk::PowerUp);
    ENGINE_REGISTER(registration, Vesk::PowerUpManager);
    ENGINE_REGISTER(registration, Vesk::Upgradable);
    ENGINE_REGISTER(registration, Vesk::UpgradableManager);
    ENGINE_REGISTER(registration, Vesk::AspectParameters);
    ENGINE_REGISTER(registration, Vesk::GeneratorParameters);
    ENGINE_REGISTER(registration, Vesk::ParameterBinder);
    ENGINE_REGISTER(registration, Vesk::ParameterListener);
    ENGINE_REGISTER(registration, Vesk::ParameterSelector);
    ENGINE_REGISTER(registration, Vesk::Parameters);
    ENGINE_REGISTER(registration, TimeFormatter);
    ENGINE_REGISTER(registration, Vesk::TimeSpanPicker);
    // No include is named after this type; its declaration comes in through one of the headers
    // above, so the include list and this list do not match one to one.
    ENGINE_REGISTER(registration, Vesk::DateTimePicker);
    ENGINE_REGISTER(registration, Configuration);
    ENGINE_REGISTER(registration, ConfigurationDataProvider);
    ENGINE_REGISTER(registration, Constants);
    ENGINE_REGISTER(registration, ConstantDataProvider);
    ENGINE_REGISTER(registration, GlobalConfig);
    ENGINE_REGISTER(registration, GlobalConfigDataProvider);
    // Another nested type, listed separately from MiscController and ahead of it, just as
    // GeneratorData precedes AvailableConditions.
    ENGINE_REGISTER(registration, MiscController::RateSelector);
    ENGINE_REGISTER(registration, MiscController);
    ENGINE_REGISTER(registration, UniversalUpdatePasser);
    ENGINE_REGISTER(registration, Universe);
    ENGINE_REGISTER(registration, UniverseController);
    ENGINE_REGISTER(registration, Vesk::World);
    ENGINE_REGISTER(registration, Vesk::WorldDataProvider);
    // reflected types: end
}
