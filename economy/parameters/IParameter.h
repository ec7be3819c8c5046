#pragma once
// The node contract of the parameter graph: a named SecuredDouble that raises Changed, with the
// node itself as argument, whenever its value may have changed.
//
// Nodes are heap objects shared by reference (ParameterPtr): a node may feed several dependants
// and hold any number of handlers. A dependant holds its inputs; an input knows its dependants
// only through the handlers they added to its Changed event. Notifications run synchronously,
// depth first, in the order the handlers were added, and never test whether the value really
// changed. Main thread only.
//
// Changed follows Engine::Event: a handler added twice runs twice, removal takes one occurrence
// away, and an invocation runs over the handlers present when it began.
#include <memory>
#include <string>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "platform/runtime/Event.h"

namespace Vesk {

class IParameter {
public:
    using ChangedEvent = Engine::Event<IParameter&>;

    IParameter() = default;
    IParameter(const IParameter&) = delete;
    IParameter& operator=(const IParameter&) = delete;
    virtual ~IParameter() = default;

    virtual ChangedEvent& Changed() = 0;

    virtual SecuredDouble Value() const = 0;
    virtual void SetValue(SecuredDouble value) = 0;

    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;

    // A one-line debug text.
    virtual std::string Description() const = 0;

    // The nodes this node reads its value from, for graph checks (a dependency cycle would
    // recurse forever on the first read). Leaves read none.
    virtual std::vector<const IParameter*> Inputs() const { return {}; }
};

class IEvaluator : public IParameter {
public:
    virtual SecuredDouble Evaluate() const = 0;
};

using ParameterPtr = std::shared_ptr<IParameter>;

}  // namespace Vesk
