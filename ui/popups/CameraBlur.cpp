#include "ui/popups/CameraBlur.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Object.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Graphics.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "ui/popups/PopupContainer.h"

ENGINE_REFLECT(CameraBlur) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(blurWidth);
    ENGINE_METHOD(DoEnable);
    ENGINE_METHOD(DoDisable);
    ENGINE_METHOD(UpdateBlurWidth);
    Engine::SceneMethod<&CameraBlur::OnPopupBeginShow>(reflect, "OnPopupBeginShow");
    Engine::SceneMethod<&CameraBlur::OnPopupBeginDismiss>(reflect, "OnPopupBeginDismiss");
}

namespace {

constexpr const char* kWidth = "_Width";

}  // namespace

// A copy makes its own material when it wakes.
CameraBlur::CameraBlur(const CameraBlur& other)
    : Engine::Behaviour(other), blurShader(other.blurShader), blurWidth(other.blurWidth) {}

CameraBlur* CameraBlur::Any() { return Engine::Object::FindObjectOfType<CameraBlur>(true); }

// A camera whose room was hidden when a popup asked for the blur wakes only once the room shows:
// the blur asked for meanwhile stays on, at its full width (its tween had no material to write).
void CameraBlur::Awake() {
    MakeMaterial();
    if (on) {
        UpdateBlurWidth();
    } else {
        SetEnabled(false);
    }
}

// Also later: a builder may hand the shader over after the effect woke.
void CameraBlur::MakeMaterial() {
    if (!blurMaterial && blurShader) blurMaterial = std::make_shared<Engine::Render::Material>(blurShader);
}

void CameraBlur::OnEnable() {
    MakeMaterial();
    Engine::Camera* camera = sceneObject()->GetComponent<Engine::Camera>();
    if (!camera || !blurMaterial) return;
    // The material is shared with the hook, so the hook stays valid whatever happens to us.
    std::shared_ptr<const Engine::Render::Material> through = blurMaterial;
    // Behind a popup the room is a blurred backdrop: once the blur's width stops changing, the
    // picture blurred last is shown again instead of blurring every frame.
    struct Kept {
        float width = -1.0f;
        std::vector<Engine::Color32> pixels;
        int w = 0, h = 0;
    };
    auto kept = std::make_shared<Kept>();
    // Until the width changes again the screen may show the kept picture without drawing the room.
    camera->imageKept = [through, kept] { return !kept->pixels.empty() && through->GetFloat(kWidth) == kept->width; };
    camera->onRenderImage = [through, kept](const Engine::RenderTexture& source, Engine::RenderTexture& destination) {
        const float width = through->GetFloat(kWidth);
        if (width == kept->width && kept->w == destination.width() && kept->h == destination.height() &&
            kept->pixels.size() == destination.pixels().size()) {
            std::copy(kept->pixels.begin(), kept->pixels.end(), destination.pixels().begin());
            return;
        }
        Engine::Render::Graphics::Blit(source, destination, through.get());
        kept->width = width;
        kept->w = destination.width();
        kept->h = destination.height();
        kept->pixels.assign(destination.pixels().begin(), destination.pixels().end());
    };
}

void CameraBlur::OnDisable() {
    if (Engine::Camera* camera = sceneObject()->GetComponent<Engine::Camera>()) {
        camera->onRenderImage = nullptr;
        camera->imageKept = nullptr;
    }
}

float CameraBlur::Width() const { return blurMaterial ? blurMaterial->GetFloat(kWidth) : 0.0f; }

void CameraBlur::SetWidth(float width) {
    if (blurMaterial) blurMaterial->SetFloat(kWidth, width);
}

void CameraBlur::UpdateBlurWidth() { SetWidth(blurWidth); }

void CameraBlur::Enable(float duration) {
    on = true;
    SetEnabled(true);
    Engine::Tween::Tweens::KillTarget(this);
    SetWidth(0.0f);
    const Engine::Ref<CameraBlur> self(this);
    Engine::Tween::Tweens::To<float>([self] { return self ? self->Width() : 0.0f; },
                                     [self](const float& width) {
                                         if (CameraBlur* blur = self.Get()) blur->SetWidth(width);
                                     },
                                     blurWidth, duration)
        .SetUpdate(true)
        .SetTarget(this);
}

void CameraBlur::Disable(float duration) {
    on = false;
    Engine::Tween::Tweens::KillTarget(this);
    const Engine::Ref<CameraBlur> self(this);
    Engine::Tween::Tweens::To<float>([self] { return self ? self->Width() : 0.0f; },
                                     [self](const float& width) {
                                         if (CameraBlur* blur = self.Get()) blur->SetWidth(width);
                                     },
                                     0.0f, duration)
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete([self] {
            if (CameraBlur* blur = self.Get()) blur->SetEnabled(false);
        });
}

// Both layers report here: a popup on the upper layer over one of the main layer neither
// restarts the blur nor, when it closes, takes it away from under the main layer's popup.
void CameraBlur::OnPopupBeginShow(PopupContainer* container, Popup*) {
    if (container && container->PopupCount() == 1 && !on) Enable(0.1f);
}

void CameraBlur::OnPopupBeginDismiss(PopupContainer* container, Popup*) {
    if (!container || container->PopupCount() != 1) return;
    for (PopupContainer* other : Engine::Object::FindObjectsOfType<PopupContainer>()) {
        if (other != container && other->PopupCount() > 0) return;
    }
    Disable(0.1f);
}
