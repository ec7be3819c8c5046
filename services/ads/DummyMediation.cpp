#include "services/ads/DummyMediation.h"

#include "services/executors/Executor.h"

void DummyMediation::Initialize(Callback callback, bool, bool) {
    Executor* executor = Executor::Instance();
    if (!executor) {
        // Without the host of the delay the callback could never run; the game would wait forever.
        Error("Initialize", "No Executor Instance, ready at once");
        if (callback) callback();
        return;
    }
    executor->Delay(2.0f, std::move(callback));
}
