#pragma once
// Vesk::Property<TContainer, TProperty>: the abstract base of a value read from a container by a
// property, with the names of TContainer's instance properties whose type fits TProperty (the same
// type, or a registered class assignable to it), for editor choices.
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/reflection/ReflectionUtils.h"

namespace Vesk {

template <class TContainer, class TProperty>
class Property {
public:
    virtual ~Property() = default;
    virtual TProperty Value() const = 0;

    static std::vector<std::string> Properties() {
        return ReflectionUtils::GetInstanceProperties(typeid(TContainer), typeid(TProperty), true, true, false);
    }

protected:
    Property() = default;
};

}  // namespace Vesk
