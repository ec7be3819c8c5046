#pragma once
// Asset: the base of data assets, the typed objects made from the JSON files of the resources
// folder (platform/assets/Resources.h loads them).
//
// Contract:
// - A data asset class derives from Asset (directly or through other asset classes) and is
//   registered in the reflection registry with its base chain down to Engine::Asset and a factory:
//
//       ENGINE_REFLECT(GlobalConfig) {
//           reflect.Base<Engine::Asset>();
//           Engine::SerializeField(reflect, "noAdsTitle", &GlobalConfig::noAdsTitle);
//           reflect.Factory();
//       }
//
//   Only fields take content (not properties); the content names them as registered. A new
//   asset holds the defaults of its constructor, and content overrides field by field.
// - The resources registry owns every loaded asset for the whole process; code refers to assets
//   through Ref<T> or the raw pointer Resources::Load returns (valid until ResetForTests).
//   Assets are not destroyed by Destroy/DestroyImmediate (those refuse them with an error).
// - The name of an asset is the last part of its resource name ("Keys" for
//   "Localization/Keys"); resourceName() is the whole name, empty for an asset made by code.
// - Enabling: a loaded asset is enabled once its content has been read (OnEnable), and disabled
//   (OnDisable) when the registry forgets it (ResetForTests). An asset made by code is enabled and
//   disabled by whoever made it, with Enable() and Disable(). Each hook runs once per change:
//   enabling an enabled asset, or disabling a disabled one, does nothing.
#include <string>

#include "platform/core/Object.h"

namespace Engine {

namespace Detail {
struct AssetAccess;
}

class Asset : public Object {
public:
    ~Asset() override;

    const std::string& resourceName() const { return resourceName_; }

    bool enabled() const { return enabled_; }
    void Enable();
    void Disable();

protected:
    Asset();
    Asset(const Asset& other);

    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    friend struct Detail::AssetAccess;

    std::string resourceName_;
    bool enabled_ = false;
};

namespace Detail {
struct AssetAccess {
    static void SetResourceName(Asset& asset, std::string name) { asset.resourceName_ = std::move(name); }
};
}  // namespace Detail

}  // namespace Engine
