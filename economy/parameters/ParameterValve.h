#pragma once
// ParameterValve couples a source node to a target node; it is not a node itself.
//
// Released, every Changed of the source copies the source's value into the target (a write, so
// the target raises its own Changed). Release() holds the valve's handler on the source exactly
// once, however often it is called, and copies the current value at once. Block(lastDrop) takes
// the handler away and writes lastDrop into the target, which then ignores the source. A new
// valve holds no handler and writes nothing until Release or Block is called. The handler is
// removed from the source when the valve is destroyed.
#include "economy/parameters/IParameter.h"

namespace Vesk {

class ParameterValve {
public:
    ParameterValve(ParameterPtr source, ParameterPtr target);
    ~ParameterValve();
    ParameterValve(const ParameterValve&) = delete;
    ParameterValve& operator=(const ParameterValve&) = delete;

    void Block(SecuredDouble lastDrop);
    void Release();

    const ParameterPtr& Source() const { return source; }
    const ParameterPtr& Target() const { return target; }

private:
    void OnSourceChanged(IParameter& node);

    ParameterPtr source;
    ParameterPtr target;
};

}  // namespace Vesk
