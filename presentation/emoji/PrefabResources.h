#pragma once
// PrefabResources: the data asset "PrefabResources" (loaded on first use and kept, Instance) that
// names the templates the presentation spawns from code. Templates are scene objects built by the
// scene builders, so the asset only names them (emojiPrefab); the builder of the bubble template
// hands the template in (SetEmojiTemplate) under that name.
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "platform/runtime/GlobalState.h"

class Emoji;

class PrefabResources : public Engine::Asset {
public:
    static constexpr const char* PATH = "PrefabResources";

    PrefabResources();
    ~PrefabResources() override;

    Engine::MediaRef emojiPrefab;

    // The bubble template, or null while no scene has built it.
    Emoji* EmojiTemplate() const { return emojiTemplate.Get(); }
    void SetEmojiTemplate(Emoji* emoji) { emojiTemplate = emoji; }

    // Null (logged once) when the resources folder has no such asset.
    static PrefabResources* Instance();
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    Engine::Ref<Emoji> emojiTemplate;
    static inline Engine::Ref<PrefabResources> instance;
    static inline bool missingReported = false;
};
