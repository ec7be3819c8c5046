/*
 * Loads the asset with the bubble picture sets on demand and draws single pictures from them. The
 * reflection blocks give each category two names, one for its stored field and one for the marked
 * property that a selector looks up, and Categories repeats the property names by hand. A draw
 * without an index picks one at random and passes it to the overload with an index, which checks
 * the range and logs a miss. Instance keeps the loaded asset and the flag for its missing-asset
 * message in statics that staticState resets.
 */
#include "presentation/emoji/EmojiManager.h"

#include "foundation/logging/Logger.h"
#include "foundation/reflection/IdentifierAttributes.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/math/Random.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(EmojiCategory) {
    ENGINE_SERIALIZE_FIELD(positive);
    ENGINE_SERIALIZE_FIELD(negative);
}

ENGINE_REFLECT(EmojiManager) {
    using R = EmojiManager;
    using Vesk::PropertyIdentifierAttribute;
    reflect.Base<Engine::Asset>();
    // The stored name is given by hand because default is a C++ keyword, so the member has to be
    // called _default.
    Engine::SerializeField(reflect, "default", &R::_default);
    ENGINE_SERIALIZE_FIELD(talk);
    ENGINE_SERIALIZE_FIELD(talkWithLove);
    ENGINE_SERIALIZE_FIELD(learning);
    ENGINE_SERIALIZE_FIELD(like);
    ENGINE_SERIALIZE_FIELD(eat);
    ENGINE_SERIALIZE_FIELD(CEOTalk);
    ENGINE_SERIALIZE_FIELD(supermarket);
    ENGINE_SERIALIZE_FIELD(jewellery);
    ENGINE_SERIALIZE_FIELD(jewellerySpecial);
    ENGINE_SERIALIZE_FIELD(workout);
    ENGINE_SERIALIZE_FIELD(womanWorkout);
    ENGINE_SERIALIZE_FIELD(makeup);
    ENGINE_SERIALIZE_FIELD(cooking);
    ENGINE_SERIALIZE_FIELD(cookingComplete);
    ENGINE_SERIALIZE_FIELD(spa);
    ENGINE_SERIALIZE_FIELD(doggo);
    ENGINE_SERIALIZE_FIELD(callDoggo);
    ENGINE_SERIALIZE_FIELD(seaside);
    ENGINE_SERIALIZE_FIELD(socialTalk);
    ENGINE_SERIALIZE_FIELD(barLovely);
    ENGINE_SERIALIZE_FIELD(living);
    ENGINE_PROPERTY(Default).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Talk).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(TalkWithLove).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Learning).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Like).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Eat).Mark(PropertyIdentifierAttribute());
    // The field is CEOTalk but the property is CEOTALK, and a selector has to use the property's
    // spelling. MakeUp and makeup differ in the same way.
    ENGINE_PROPERTY(CEOTALK).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Supermarket).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Jewellery).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(JewellerySpecial).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Workout).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(WomanWorkout).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(MakeUp).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Cooking).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(CookingComplete).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Spa).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Doggo).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(CallDoggo).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Seaside).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(SocialTalk).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(BarLovely).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(Living).Mark(PropertyIdentifierAttribute());
    reflect.Factory();
}

namespace {

// Relies on Range leaving out its upper bound: with 3 pictures the indices 0, 1 and 2 fit, while 3
// would be reported as a miss.
int RandomIndex(std::size_t count) {
    // An empty list gives index 0, which the lookup then reports.
    return count == 0 ? 0 : Engine::Random::Range(0, static_cast<int>(count));
}

}  // namespace

std::optional<EmojiSprite> EmojiCategory::GetPositive() const { return GetPositive(RandomIndex(positive.size())); }

std::optional<EmojiSprite> EmojiCategory::GetNegative() const { return GetNegative(RandomIndex(negative.size())); }

// The message says empty for an index outside the list as well: with 2 pictures, both 2 and -1 log
// it and give none. Callers must be ready for none.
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
    // An empty reference triggers a load, so while the asset is missing each call tries again;
    // only the message is held back by missingReported.
    if (!instance) instance = Engine::Resources::Load<EmojiManager>(PATH);
    if (EmojiManager* loaded = instance.Get()) return loaded;
    if (!missingReported) {
        missingReported = true;
        Logger::Error("EmojiManager", "No asset \"{0}\" in the resources folder", PATH);
    }
    return nullptr;
}

// Both statics go back together: with the reference alone cleared, an asset still missing after
// the reset would no longer be logged.
const Engine::StaticState EmojiManager::staticState{"EmojiManager", [] {
    instance = Engine::Ref<EmojiManager>();
    missingReported = false;
}};

// The pointers lead into this object's own members, so the list must not be used after the asset
// is gone. A new category needs a row here besides its field, getter and two reflection lines, and
// the row's text must match the property name.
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
