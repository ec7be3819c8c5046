#pragma once
// CameraBlur: the blur behind the popups, a post-effect on the camera of its object: while it is
// enabled each rendered frame is copied through a material made from `blurShader`, whose "_Width"
// is the blur's width. It switches itself off when it wakes, unless a popup already asked for it
// (its camera's room was hidden then).
//
// Enable(duration): on, "_Width" from 0 to blurWidth over `duration`; Disable(duration): "_Width"
// to 0 over `duration`, then off. Both on unscaled time, so a changed time scale does not slow
// them. OnPopupBeginShow / OnPopupBeginDismiss (container, popup) are bound to the popup
// controllers' events: they enable with 0.1 s when the layer holds exactly one popup and the blur
// is not already on, and disable with 0.1 s when that layer's last popup goes and no other layer
// holds one.
// Any() finds the effect in the loaded scenes.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

class Popup;
class PopupContainer;

class CameraBlur : public Engine::Behaviour {
public:
    CameraBlur() = default;
    CameraBlur(const CameraBlur& other);

    std::shared_ptr<Engine::Render::Shader> blurShader;
    float blurWidth = 4.0f;

    static CameraBlur* Any();

    void Enable(float duration);
    void Disable(float duration);
    void DoEnable() { Enable(0.1f); }
    void DoDisable() { Disable(0.1f); }
    void UpdateBlurWidth();
    void OnPopupBeginShow(PopupContainer* container, Popup* popup);
    void OnPopupBeginDismiss(PopupContainer* container, Popup* popup);

    float Width() const;
    const Engine::Render::Material* material() const { return blurMaterial.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetWidth(float width);
    void MakeMaterial();

    std::shared_ptr<Engine::Render::Material> blurMaterial;
    bool on = false;
};
