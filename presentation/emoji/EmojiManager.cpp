#include "presentation/emoji/EmojiManager.h"

#include "foundation/logging/Logger.h"
#include "foundation/reflection/IdentifierAttributes.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/math/Random.h"
#include "platform/runtime/Log.h"

ENGINE_REFLECT(EmojiCategory) {
    Engine::SerializeField(reflect, "positive", &EmojiCategory::positive);
    Engine::SerializeField(reflect, "negative", &EmojiCategory::negative);
}

ENGINE_REFLECT(EmojiManager) {
    using R = EmojiManager;
    using Vesk::PropertyIdentifierAttribute;
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "default", &R::_default);
    Engine::SerializeField(reflect, "talk", &R::talk);
    Engine::SerializeField(reflect, "talkWithLove", &R::talkWithLove);
    Engine::SerializeField(reflect, "learning", &R::learning);
    Engine::SerializeField(reflect, "like", &R::like);
    Engine::SerializeField(reflect, "eat", &R::eat);
    Engine::SerializeField(reflect, "CEOTalk", &R::CEOTalk);
    Engine::SerializeField(reflect, "supermarket", &R::supermarket);
    Engine::SerializeField(reflect, "jewellery", &R::jewellery);
    Engine::SerializeField(reflect, "jewellerySpecial", &R::jewellerySpecial);
    Engine::SerializeField(reflect, "workout", &R::workout);
    Engine::SerializeField(reflect, "womanWorkout", &R::womanWorkout);
    Engine::SerializeField(reflect, "makeup", &R::makeup);
    Engine::SerializeField(reflect, "cooking", &R::cooking);
    Engine::SerializeField(reflect, "cookingComplete", &R::cookingComplete);
    Engine::SerializeField(reflect, "spa", &R::spa);
    Engine::SerializeField(reflect, "doggo", &R::doggo);
    Engine::SerializeField(reflect, "callDoggo", &R::callDoggo);
    Engine::SerializeField(reflect, "seaside", &R::seaside);
    Engine::SerializeField(reflect, "socialTalk", &R::socialTalk);
    Engine::SerializeField(reflect, "barLovely", &R::barLovely);
    Engine::SerializeField(reflect, "living", &R::living);
    reflect.Property("Default", &R::Default).Mark(PropertyIdentifierAttribute());
    reflect.Property("Talk", &R::Talk).Mark(PropertyIdentifierAttribute());
    reflect.Property("TalkWithLove", &R::TalkWithLove).Mark(PropertyIdentifierAttribute());
    reflect.Property("Learning", &R::Learning).Mark(PropertyIdentifierAttribute());
    reflect.Property("Like", &R::Like).Mark(PropertyIdentifierAttribute());
    reflect.Property("Eat", &R::Eat).Mark(PropertyIdentifierAttribute());
    reflect.Property("CEOTALK", &R::CEOTALK).Mark(PropertyIdentifierAttribute());
    reflect.Property("Supermarket", &R::Supermarket).Mark(PropertyIdentifierAttribute());
    reflect.Property("Jewellery", &R::Jewellery).Mark(PropertyIdentifierAttribute());
    reflect.Property("JewellerySpecial", &R::JewellerySpecial).Mark(PropertyIdentifierAttribute());
    reflect.Property("Workout", &R::Workout).Mark(PropertyIdentifierAttribute());
    reflect.Property("WomanWorkout", &R::WomanWorkout).Mark(PropertyIdentifierAttribute());
    reflect.Property("MakeUp", &R::MakeUp).Mark(PropertyIdentifierAttribute());
    reflect.Property("Cooking", &R::Cooking).Mark(PropertyIdentifierAttribute());
    reflect.Property("CookingComplete", &R::CookingComplete).Mark(PropertyIdentifierAttribute());
    reflect.Property("Spa", &R::Spa).Mark(PropertyIdentifierAttribute());
    reflect.Property("Doggo", &R::Doggo).Mark(PropertyIdentifierAttribute());
    reflect.Property("CallDoggo", &R::CallDoggo).Mark(PropertyIdentifierAttribute());
    reflect.Property("Seaside", &R::Seaside).Mark(PropertyIdentifierAttribute());
    reflect.Property("SocialTalk", &R::SocialTalk).Mark(PropertyIdentifierAttribute());
    reflect.Property("BarLovely", &R::BarLovely).Mark(PropertyIdentifierAttribute());
    reflect.Property("Living", &R::Living).Mark(PropertyIdentifierAttribute());
    reflect.Factory();
}

namespace {

int RandomIndex(std::size_t count) {
    // An empty list gives index 0, which the lookup then reports.
    return count == 0 ? 0 : Engine::Random::Range(0, static_cast<int>(count));
}

}  // namespace

std::optional<EmojiSprite> EmojiCategory::GetPositive() const { return GetPositive(RandomIndex(positive.size())); }

std::optional<EmojiSprite> EmojiCategory::GetNegative() const { return GetNegative(RandomIndex(negative.size())); }

std::optional<EmojiSprite> EmojiCategory::GetPositive(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < positive.size()) return positive[static_cast<std::size_t>(index)];
    Engine::Log::Error("Positive emojis empty");
    return std::nullopt;
}

std::optional<EmojiSprite> EmojiCategory::GetNegative(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < negative.size()) return negative[static_cast<std::size_t>(index)];
    Engine::Log::Error("Negative emojis empty");
    return std::nullopt;
}

EmojiManager::EmojiManager() = default;
EmojiManager::~EmojiManager() = default;

EmojiManager* EmojiManager::Instance() {
    if (!instance) instance = Engine::Resources::Load<EmojiManager>(PATH);
    if (EmojiManager* loaded = instance.Get()) return loaded;
    if (!missingReported) {
        missingReported = true;
        Logger::Error("EmojiManager", "No asset \"{0}\" in the resources folder", PATH);
    }
    return nullptr;
}

const Engine::StaticState EmojiManager::staticState{"EmojiManager", [] {
    instance = Engine::Ref<EmojiManager>();
    missingReported = false;
}};

std::vector<std::pair<std::string, const EmojiCategory*>> EmojiManager::Categories() const {
    return {{"Default", Default()},
            {"Talk", Talk()},
            {"TalkWithLove", TalkWithLove()},
            {"Learning", Learning()},
            {"Like", Like()},
            {"Eat", Eat()},
            {"CEOTALK", CEOTALK()},
            {"Supermarket", Supermarket()},
            {"Jewellery", Jewellery()},
            {"JewellerySpecial", JewellerySpecial()},
            {"Workout", Workout()},
            {"WomanWorkout", WomanWorkout()},
            {"MakeUp", MakeUp()},
            {"Cooking", Cooking()},
            {"CookingComplete", CookingComplete()},
            {"Spa", Spa()},
            {"Doggo", Doggo()},
            {"CallDoggo", CallDoggo()},
            {"Seaside", Seaside()},
            {"SocialTalk", SocialTalk()},
            {"BarLovely", BarLovely()},
            {"Living", Living()}};
}
