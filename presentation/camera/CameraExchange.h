#pragma once
// CameraExchange: converts points between the interface camera and the main camera.
// - UIToMain(p): the main camera's world point at the interface camera's viewport point of p;
//   MainToUI(p): the reverse.
// - InforUiPosition(): MainToUI of inforAnchor's position raised by anchorYOffset.
// - GetPercentCamera(): main orthographic size / interface orthographic size.
// - Instance(): the stored instance, else the first one found in the scene.
// No caller in the game.
#include "platform/core/Behaviour.h"
#include "platform/core/Camera.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

class CameraExchange : public Engine::Behaviour {
public:
    static CameraExchange* Instance();

    Engine::Ref<Engine::Camera> uiCamera;
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Engine::Transform> inforAnchor;
    float anchorYOffset = 0.0f;

    Engine::Vector3 UIToMain(const Engine::Vector3& p) const;
    Engine::Vector3 MainToUI(const Engine::Vector3& p) const;
    Engine::Vector3 InforUiPosition() const;
    float GetPercentCamera() const;

private:
    static inline Engine::Ref<CameraExchange> instance;
};
