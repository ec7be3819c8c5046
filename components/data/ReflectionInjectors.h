/*
 * Offers the same injection as a scene component and as a data asset, so code that holds an
 * IReflectionInjector can treat both alike. The accessors return references to the members, so
 * changes made through them affect the next Inject. Neither class runs Inject by itself; a caller
 * has to.
 */
#pragma once
// Injectors copy one reflected value into another through a converter: Inject() sets
// dest.Value to converter.Convert(source.Value). The viewers only carry a target for the editor.
#include "components/data/Converter.h"
#include "components/data/DataInterfaces.h"
#include "components/data/ReflectionTarget.h"
#include "platform/assets/Asset.h"
#include "platform/core/Behaviour.h"

namespace Tolvane::DataArchitecture {

class ReflectionInjectorMono : public Engine::Behaviour, public IReflectionInjector {
public:
    ReflectionTarget source;
    ReflectionTarget dest;
    Converter converter;

    ReflectionTarget& Source() override { return source; }
    ReflectionTarget& Dest() override { return dest; }
    Converter& GetConverter() override { return converter; }
    // SetValue's result is dropped, so a write that is refused goes unreported. That happens, for
    // instance, when the converter yields an int and the destination member takes a float.
    void Inject() override { dest.SetValue(converter.Convert(source.Value())); }
};

class ReflectionInjectorScriptable : public Engine::Asset, public IReflectionInjector {
public:
    ReflectionTarget source;
    ReflectionTarget dest;
    Converter converter;

    ReflectionTarget& Source() override { return source; }
    ReflectionTarget& Dest() override { return dest; }
    Converter& GetConverter() override { return converter; }
    // Same steps as in ReflectionInjectorMono; keep the two in step.
    void Inject() override { dest.SetValue(converter.Convert(source.Value())); }
};

class InvocationsViewer : public Engine::Behaviour {
public:
    ReflectionTarget target;
};

class ReflectionTargetViewer : public Engine::Behaviour {
public:
    ReflectionTarget target;
};

}  // namespace Tolvane::DataArchitecture
