/*
 * Builds up a message from bound values and sends it, or a single value, to the info log. The
 * message stays in msg between calls until Clear replaces it.
 */
#include "foundation/binding/Logify.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataConverter.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

Logify::Logify() = default;
Logify::Logify(const Logify& other) = default;
Logify::~Logify() = default;

void Logify::Clear(const Engine::Any& data) { msg = DataConverter::Fill(clearFormat, data); }

// The separator is written even when msg is empty, so the first value appended to an empty message
// follows a separator.
void Logify::Append(const Engine::Any& data) { msg += separator + DataConverter::TextOf(data); }

// msg is kept after logging, so the next Out logs the earlier values again.
void Logify::Out(const Engine::Any& data) {
    Append(data);
    Engine::Log::Info(msg);
}

void Logify::Log(const Engine::Any& data) { Engine::Log::Info(DataConverter::TextOf(data)); }

ENGINE_REFLECT(Logify) {
    ENGINE_FIELD(clearFormat);
    ENGINE_FIELD(separator);
    ENGINE_FIELD(msg);
    ENGINE_METHOD(Clear);
    ENGINE_METHOD(Append);
    ENGINE_METHOD(Out);
    ENGINE_METHOD(Log);
    BindableObjects::Register<Logify>();
}
