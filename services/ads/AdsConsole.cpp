/*
 * Gives AdsConsole its reflection entry, with Behaviour as base.
 */
#include "services/ads/AdsConsole.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AdsConsole) { reflect.Base<Engine::Behaviour>(); }

AdsConsole::~AdsConsole() = default;
