#pragma once
// Levelable: a data asset that gives a value for each level n. Abstract: the game defines no
// kind of it; the item formulas of the economy are written on the items themselves.
#include "economy/secured/SecuredDouble.h"
#include "platform/assets/Asset.h"

class Levelable : public Engine::Asset {
public:
    virtual Vesk::SecuredDouble GetValue(int n) const = 0;
};
