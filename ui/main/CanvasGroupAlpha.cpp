/*
 * Broadcasts an alpha value by channel to canvas groups that hold no reference to the sender. The
 * value travels two ways: a static event reaches the listeners enabled now, and a static map keeps
 * it for those enabled later, which read it in OnEnable. Both ways end in Apply.
 */
#include "ui/main/CanvasGroupAlpha.h"

#include "platform/runtime/Reflection.h"
#include "platform/time/EngineReset.h"

ENGINE_REFLECT(CanvasGroupAlphaAffector) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Affect);
}
ENGINE_REFLECT(CanvasGroupAlphaAffectee) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(interactableThreshold);
    ENGINE_METHOD(UpdateAlpha);
}

std::map<CanvasGroupAlphaChannel, float>& CanvasGroupAlphaAffector::ChannelsDictionary() {
    static std::map<CanvasGroupAlphaChannel, float> channels;
    return channels;
}

float CanvasGroupAlphaAffector::AlphaOf(CanvasGroupAlphaChannel channel) {
    const auto& channels = ChannelsDictionary();
    // Uses find, not operator[], which would insert 0 for an unset channel and hide its groups.
    const auto found = channels.find(channel);
    return found == channels.end() ? 1.0f : found->second;
}

const Engine::StaticState CanvasGroupAlphaAffector::staticState{"CanvasGroupAlphaAffector", [] {
    ChannelsDictionary().clear();
    OnAffect.Clear();
}};

void CanvasGroupAlphaAffector::Affect(float alpha) {
    // Stored before the event, so a listener enabled by a handler already reads the new value.
    ChannelsDictionary()[channel] = alpha;
    OnAffect.Invoke(channel, alpha);
}

CanvasGroupAlphaAffectee::~CanvasGroupAlphaAffectee() { CanvasGroupAlphaAffector::OnAffect.Remove<&CanvasGroupAlphaAffectee::OnAffected>(this); }

void CanvasGroupAlphaAffectee::OnEnable() {
    // Removing first keeps a single subscription if enabling runs twice.
    CanvasGroupAlphaAffector::OnAffect.Remove<&CanvasGroupAlphaAffectee::OnAffected>(this);
    CanvasGroupAlphaAffector::OnAffect.Add<&CanvasGroupAlphaAffectee::OnAffected>(this);
    UpdateAlpha();
}

void CanvasGroupAlphaAffectee::OnDisable() { CanvasGroupAlphaAffector::OnAffect.Remove<&CanvasGroupAlphaAffectee::OnAffected>(this); }

void CanvasGroupAlphaAffectee::UpdateAlpha() { Apply(CanvasGroupAlphaAffector::AlphaOf(channel)); }

void CanvasGroupAlphaAffectee::OnAffected(CanvasGroupAlphaChannel affected, float alpha) {
    if (affected == channel) Apply(alpha);
}

Engine::UI::CanvasGroup* CanvasGroupAlphaAffectee::canvasGroup() {
    if (!_cg) _cg = Engine::Ref<Engine::UI::CanvasGroup>(GetComponentInChildren<Engine::UI::CanvasGroup>(false));
    return _cg.Get();
}

void CanvasGroupAlphaAffectee::Apply(float alpha) {
    Engine::UI::CanvasGroup* group = canvasGroup();
    if (!group) return;
    group->SetAlpha(alpha);
    // The limit itself counts as usable: with 0.5, an alpha of 0.5 takes touches and 0.49 lets
    // them through.
    group->SetInteractable(alpha >= interactableThreshold);
    group->SetBlocksRaycasts(alpha >= interactableThreshold);
}
