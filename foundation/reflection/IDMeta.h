#pragma once
// IDMeta: an object that lists the saved objects it holds as (identifier, object) pairs, so that
// tools can find any saved object of a world by its identifier. The objects are engine objects
// alive for the whole process (data assets); the pairs are a snapshot.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

class IDMeta {
public:
    using Entry = std::pair<std::string, Engine::Ref<Engine::Object>>;

    virtual ~IDMeta() = default;
    virtual std::vector<Entry> Meta() const = 0;
};
