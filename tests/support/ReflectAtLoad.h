#pragma once
// TEST_REFLECT(T) { ... }: an ENGINE_REFLECT block whose class joins the reflection registry when
// the test program loads. A test program's own object files are linked whole, so their static
// initialisers always run; the game's classes register through the registration functions of
// their folders instead (platform/runtime/Registration.h), which the test environment calls.
#include "platform/runtime/Reflection.h"

#define TEST_REFLECT_CONCAT_(a, b) a##b
#define TEST_REFLECT_CONCAT(a, b) TEST_REFLECT_CONCAT_(a, b)

#define TEST_REFLECT(...)                                                                                \
    template <>                                                                                          \
    void Engine::ReflectionRegistrar<__VA_ARGS__>::Register(Engine::ClassBuilder<__VA_ARGS__>& reflect); \
    [[maybe_unused]] static const ::Engine::ClassInfo& TEST_REFLECT_CONCAT(testReflected_, __COUNTER__) = \
        ::Engine::Reflection::Register<__VA_ARGS__>();                                                   \
    ENGINE_REFLECT(__VA_ARGS__)
