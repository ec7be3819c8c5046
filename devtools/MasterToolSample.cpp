/*
 * Attaches a marker to each sample method while its class is reflected; MasterTool::MethodsOf
 * later finds the methods by these markers.
 */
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
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IToolable>();
    // An empty name makes ToolMethod::Label fall back to the method's own name, here "Method1".
    ENGINE_METHOD(Method1).Mark(Entry("", "", 1));
    ENGINE_METHOD(Method2).Mark(Entry("", "", 2));
    MasterTool::MethodAttribute fifth = Entry("Advanced", "Fifth method", 3);
    fifth.runtimeOnly = false;
    // Order 3 against 4 lists Method5 ahead of Method3, although the class declares them the other
    // way round.
    ENGINE_METHOD(Method5).Mark(fifth);
    ENGINE_METHOD(Method3).Mark(Entry("Advanced", "Third method", 4));
    MasterTool::MethodAttribute sixth = Entry("Advanced", "", 5);
    sixth.gui = true;
    ENGINE_METHOD(Method6).Mark(sixth);
}

int MasterToolSample::Order() const { return 1; }
std::string MasterToolSample::Label() const { return "Samples"; }
