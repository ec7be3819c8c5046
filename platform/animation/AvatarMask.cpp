/*
 * Registers AvatarMask for reflection as an asset with a factory.
 */
#include "platform/animation/AvatarMask.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Engine::Animation::AvatarMask) {
    reflect.Base<Engine::Asset>();
    reflect.Factory();
}
