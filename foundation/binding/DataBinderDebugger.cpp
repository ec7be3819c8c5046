/*
 * Defines a component whose only own state is a provider reference, which it registers with
 * reflection by name.
 */
#include "foundation/binding/DataBinderDebugger.h"

#include "platform/runtime/Reflection.h"

DataBinderDebugger::DataBinderDebugger() = default;
DataBinderDebugger::DataBinderDebugger(const DataBinderDebugger& other) = default;
DataBinderDebugger::~DataBinderDebugger() = default;

ENGINE_REFLECT(DataBinderDebugger) { ENGINE_FIELD(provider); }
