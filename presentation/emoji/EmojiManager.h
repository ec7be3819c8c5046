#pragma once
// The themed sets of bubble pictures.
//
// A picture is the name of an interface sprite (a glyph of the icon font, "icon:smile"), so the
// bubble's image can draw it in the room; none is std::nullopt.
// - EmojiCategory: positive and negative pictures. GetPositive(i) / GetNegative(i): the picture
//   at i when i is within the list, else the error "Positive emojis empty" ("Negative emojis
//   empty") and none; without an index a uniformly random one (index 0 for an empty list, which
//   logs).
// - EmojiManager: the data asset "EmojiManager", loaded on first use and kept (Instance), with
//   one category per theme, each exposed as a marked property so that EmojiSelector can name it.
// - EmojiSelector: a property selector over EmojiManager; Value() reads the named category from
//   Instance(), none when it names no category (the selector logs the unknown name).
#include <optional>
#include <string>
#include <vector>

#include "foundation/reflection/PropertySelector.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/GlobalState.h"

using EmojiSprite = std::string;

struct EmojiCategory {
    std::vector<EmojiSprite> positive;
    std::vector<EmojiSprite> negative;

    std::optional<EmojiSprite> GetPositive() const;
    std::optional<EmojiSprite> GetNegative() const;
    std::optional<EmojiSprite> GetPositive(int index) const;
    std::optional<EmojiSprite> GetNegative(int index) const;
};

class EmojiManager : public Engine::Asset {
public:
    static constexpr const char* PATH = "EmojiManager";

    EmojiManager();
    ~EmojiManager() override;

    // Loaded once; null (logged once) when the resources folder has no such asset.
    static EmojiManager* Instance();
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

    EmojiCategory _default;
    EmojiCategory talk;
    EmojiCategory talkWithLove;
    EmojiCategory learning;
    EmojiCategory like;
    EmojiCategory eat;
    EmojiCategory CEOTalk;
    EmojiCategory supermarket;
    EmojiCategory jewellery;
    EmojiCategory jewellerySpecial;
    EmojiCategory workout;
    EmojiCategory womanWorkout;
    EmojiCategory makeup;
    EmojiCategory cooking;
    EmojiCategory cookingComplete;
    EmojiCategory spa;
    EmojiCategory doggo;
    EmojiCategory callDoggo;
    EmojiCategory seaside;
    EmojiCategory socialTalk;
    EmojiCategory barLovely;
    EmojiCategory living;

    const EmojiCategory* Default() const { return &_default; }
    const EmojiCategory* Talk() const { return &talk; }
    const EmojiCategory* TalkWithLove() const { return &talkWithLove; }
    const EmojiCategory* Learning() const { return &learning; }
    const EmojiCategory* Like() const { return &like; }
    const EmojiCategory* Eat() const { return &eat; }
    const EmojiCategory* CEOTALK() const { return &CEOTalk; }
    const EmojiCategory* Supermarket() const { return &supermarket; }
    const EmojiCategory* Jewellery() const { return &jewellery; }
    const EmojiCategory* JewellerySpecial() const { return &jewellerySpecial; }
    const EmojiCategory* Workout() const { return &workout; }
    const EmojiCategory* WomanWorkout() const { return &womanWorkout; }
    const EmojiCategory* MakeUp() const { return &makeup; }
    const EmojiCategory* Cooking() const { return &cooking; }
    const EmojiCategory* CookingComplete() const { return &cookingComplete; }
    const EmojiCategory* Spa() const { return &spa; }
    const EmojiCategory* Doggo() const { return &doggo; }
    const EmojiCategory* CallDoggo() const { return &callDoggo; }
    const EmojiCategory* Seaside() const { return &seaside; }
    const EmojiCategory* SocialTalk() const { return &socialTalk; }
    const EmojiCategory* BarLovely() const { return &barLovely; }
    const EmojiCategory* Living() const { return &living; }

    // Every category in declared order with its property's name (the content check reads them).
    std::vector<std::pair<std::string, const EmojiCategory*>> Categories() const;

private:
    static inline Engine::Ref<EmojiManager> instance;
    static inline bool missingReported = false;
};

class EmojiSelector : public Vesk::PropertySelector<EmojiManager, const EmojiCategory*> {
public:
    EmojiSelector() = default;
    explicit EmojiSelector(std::string identifier) : PropertySelector(std::move(identifier)) {}

    const EmojiCategory* Value() const override { return ReadFrom(EmojiManager::Instance()); }
};
