#pragma once
// Forward declarations of the SDK stand-ins module's types (platform/sdk), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.
#include <cstdint>

namespace Engine::Sdk {

enum class AdKind;
enum class AdNotice;
enum class GAProgressionStatus;
enum class GAResourceFlow;
enum class PublisherOrder;
enum class PurchaseProductType : std::int32_t;
enum class RewardOrder;
enum class TrackingStatus;
enum class WatchOutcome;
struct AdCall;
struct AdError;
class AdNetwork;
class AdNetworkHost;
struct AdNetworkSettings;
struct AdNoticeData;
struct AdPlacement;
class AlertAnswerPolicy;
class AnalyticsPlatformSdk;
struct AnalyticsRecord;
class AnalyticsRecorder;
class AnalyticsSink;
struct AttributionListener;
class AttributionSdk;
class GameAnalyticsSdk;
class IStoreController;
class IStoreListener;
struct ProductDefinition;
struct ProductListing;
struct ProductMetadata;
class PublisherSdk;
struct PublisherSettings;
class PurchaseSheet;
class PurchasingPlatform;
class RemoteConfig;
struct RemoteConfigValue;
class SdkOverlay;
struct ShownAd;
class SocialSdk;
struct StoreProduct;
struct SubscriptionInfo;

}  // namespace Engine::Sdk
