#pragma once
// ISelector<T>: a container whose elements are chosen by identifier texts (serialised selectors
// name an element by one of GetIdentifiers()). Select gives the element of an identifier, or
// null for any text that is not one of them.
#include <string>
#include <string_view>
#include <vector>

template <class T>
class ISelector {
public:
    virtual ~ISelector() = default;
    virtual std::vector<std::string> GetIdentifiers() const = 0;
    virtual T* Select(std::string_view id) const = 0;
};
