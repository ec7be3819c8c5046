#include "devtools/MasterToolSample.h"

#include "platform/runtime/Reflection.h"

namespace {

MasterTool::MethodAttribute Entry(std::string group, std::string name, int order) {
    MasterTool::MethodAttribute attribute;
    attribute.group = std::move(group);
    attribute.name = std::move(name);
    attribute.order = order;
    return attribute;
}

}  // namespace

ENGINE_REFLECT(MasterToolSample) {
    using S = MasterToolSample;
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IToolable>();
    reflect.Method("Method1", &S::Method1).Mark(Entry("", "", 1));
    reflect.Method("Method2", &S::Method2).Mark(Entry("", "", 2));
    MasterTool::MethodAttribute fifth = Entry("Advanced", "Fifth method", 3);
    fifth.runtimeOnly = false;
    reflect.Method("Method5", &S::Method5).Mark(fifth);
    reflect.Method("Method3", &S::Method3).Mark(Entry("Advanced", "Third method", 4));
    MasterTool::MethodAttribute sixth = Entry("Advanced", "", 5);
    sixth.gui = true;
    reflect.Method("Method6", &S::Method6).Mark(sixth);
}

int MasterToolSample::Order() const { return 1; }
std::string MasterToolSample::Label() const { return "Samples"; }
