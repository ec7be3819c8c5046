#pragma once
// MasterToolSample: the sample tool ("Samples", order 1) that shows the tool menu's grouping:
// two methods without a group and three in "Advanced". Its methods do nothing.
#include <string>

#include "devtools/MasterTool.h"
#include "platform/core/Behaviour.h"

class MasterToolSample : public Engine::Behaviour, public MasterTool::IToolable {
public:
    int Order() const override;
    std::string Label() const override;

    void Method1() {}
    void Method2() {}
    void Method3() {}
    void Method5() {}
    void Method6() {}
};
