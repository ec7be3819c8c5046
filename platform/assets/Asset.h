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

protected:
    Asset();
    Asset(const Asset& other);

private:
    friend struct Detail::AssetAccess;

    std::string resourceName_;
};

namespace Detail {
struct AssetAccess {
    static void SetResourceName(Asset& asset, std::string name) { asset.resourceName_ = std::move(name); }
};
}  // namespace Detail

}  // namespace Engine
