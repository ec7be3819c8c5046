/*
 * Defines the graph of one generator, in which IncomeFinal multiplies IncomeMultiplier by
 * IncomeBase. The constructor builds and binds the nodes; UpdateNames can then relabel two of them
 * for a given generator.
 */
#include "economy/parameters/GeneratorParameters.h"

#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/parameters/Names.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::GeneratorParameters) {
    using Vesk::AutoBindAttribute;
    using Vesk::Names;
    ENGINE_PROPERTY(Index, SetIndex).Mark(AutoBindAttribute(std::string(Names::Index)));
    ENGINE_PROPERTY(IncomeBase, SetIncomeBase)
        .Mark(AutoBindAttribute(std::string(Names::IncomeBase)));
    ENGINE_PROPERTY(IncomeMultiplier, SetIncomeMultiplier)
        .Mark(AutoBindAttribute(std::string(Names::IncomeMultiplier)));
    ENGINE_PROPERTY(IncomeFinal, SetIncomeFinal)
        .Mark(AutoBindAttribute(std::string(Names::IncomeFinal)));
}

namespace Vesk {

GeneratorParameters::GeneratorParameters() { Build(Declarations()); }

const ParameterDeclarations& GeneratorParameters::Declarations() {
    static const ParameterDeclarations declarations{
        ParameterAttribute(Names::IncomeBase, 0.0f),
        ProductAttribute(Names::IncomeMultiplier),
        ProductAttribute(Names::IncomeFinal, {Names::IncomeMultiplier, Names::IncomeBase}),
        ParameterAttribute(Names::Index, 0.0f),
    };
    return declarations;
}

// Takes a zero-based index: 0 gives the prefix "Generator 1 ". Only the nodes' own names change,
// while the container's map keys stay, so lookup by the plain name still works. Names are rebuilt
// from the constants, so repeated calls do not stack prefixes.
void GeneratorParameters::UpdateNames(int generatorIndex) {
    const std::string prefix = Engine::Format("Generator {0} ", generatorIndex + 1);
    if (index) index->SetName(prefix + std::string(Names::Index));
    if (incomeFinal) incomeFinal->SetName(prefix + std::string(Names::IncomeFinal));
}

}  // namespace Vesk
