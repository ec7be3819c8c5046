/*
 * Registers the asset class and its factory with the engine's reflection.
 */
#include "devtools/SpriteAtlasTool.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SpriteAtlasTool) {
    reflect.Base<Engine::Asset>();
    reflect.Factory();
}
