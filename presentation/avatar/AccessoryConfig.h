#pragma once
// AccessoryConfig: where each accessory location sits on the avatar template: the bone's name and
// the locator's offset under it. Loaded on first use from the resources folder as
// "AccessoryConfig" and kept in Instance() (none when the content has no such asset).
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "presentation/avatar/AccessoryLocation.h"

class AccessoryConfig : public Engine::Asset {
public:
    struct LocationData {
        AccessoryLocation location = AccessoryLocation::None;
        std::string parentName;
        Engine::Vector3 localPos;
        Engine::Vector3 localEul;
        Engine::Vector3 localScale{1.0f, 1.0f, 1.0f};
    };

    AccessoryConfig();
    ~AccessoryConfig() override;

    std::vector<LocationData> locationDatas;

    static AccessoryConfig* Instance();
    // A test's or a builder's own configuration in place of the content's; null forgets it.
    static void SetInstance(AccessoryConfig* config);

private:
    static inline Engine::Ref<AccessoryConfig> instance;
};
