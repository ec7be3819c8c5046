#pragma once
// Named alpha channels: one component fades (and makes untouchable) every canvas group that
// listens on the same channel; the locked-tab panel hides the page behind it this way.
// - CanvasGroupAlphaAffector.Affect(alpha): stores the alpha of its channel for the process and
//   raises OnAffect(channel, alpha). A channel never set reads 1.
// - CanvasGroupAlphaAffectee: while enabled it follows OnAffect for its channel, and on enable it
//   applies the channel's stored alpha; applying sets the canvas group's alpha, and both
//   interactable and ray blocking to alpha >= interactableThreshold.
#include <cstdint>
#include <map>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"
#include "platform/ui/CanvasGroup.h"

enum class CanvasGroupAlphaChannel : std::int32_t { None = 0, HiddenByLockedTab = 1 };

class CanvasGroupAlphaAffector : public Engine::Behaviour {
public:
    CanvasGroupAlphaAffector() = default;
    CanvasGroupAlphaAffector(const CanvasGroupAlphaAffector& other) : Behaviour(other), channel(other.channel) {}

    CanvasGroupAlphaChannel channel = CanvasGroupAlphaChannel::None;

    static std::map<CanvasGroupAlphaChannel, float>& ChannelsDictionary();
    static inline Engine::Event<CanvasGroupAlphaChannel, float> OnAffect;
    static float AlphaOf(CanvasGroupAlphaChannel channel);
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

    void Affect(float alpha);
};

class CanvasGroupAlphaAffectee : public Engine::Behaviour {
public:
    CanvasGroupAlphaAffectee() = default;
    CanvasGroupAlphaAffectee(const CanvasGroupAlphaAffectee& other)
        : Behaviour(other), channel(other.channel), interactableThreshold(other.interactableThreshold) {}
    ~CanvasGroupAlphaAffectee() override;

    CanvasGroupAlphaChannel channel = CanvasGroupAlphaChannel::None;
    float interactableThreshold = 0.5f;

    void UpdateAlpha();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAffected(CanvasGroupAlphaChannel affected, float alpha);
    void Apply(float alpha);
    Engine::UI::CanvasGroup* canvasGroup();
    Engine::Ref<Engine::UI::CanvasGroup> _cg;
};
