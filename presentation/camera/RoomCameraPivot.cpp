/*
 * Registers the pivot component for reflection, naming only its base class.
 */
#include "presentation/camera/RoomCameraPivot.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(RoomCameraPivot) { reflect.Base<Engine::Behaviour>(); }
