#pragma once
// Tolvane::ScriptingDefineResource: a data asset with one switch per optional SDK integration,
// loaded on first use of Instance() from the resources folder under "ScriptingDefineResource" and
// kept; loaded again when the kept one reads as destroyed. Without a content file Instance() is
// null. All switches are off by default.
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"

namespace Tolvane {

class ScriptingDefineResource : public Engine::Asset {
public:
    static ScriptingDefineResource* Instance();

    bool adverts = false;
    bool publisher = false;
    bool socialAnalytics = false;
    bool appAnalytics = false;
    bool gameAnalytics = false;
    bool attribution = false;

private:
    static inline Engine::Ref<ScriptingDefineResource> _instance;
};

}  // namespace Tolvane
