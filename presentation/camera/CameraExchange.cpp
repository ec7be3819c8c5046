/*
 * Carries points between two cameras through viewport space, so that a point keeps its relative
 * place in the view; with either camera unset, points come back unchanged.
 */
#include "presentation/camera/CameraExchange.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(CameraExchange) { reflect.Base<Engine::Behaviour>(); }

CameraExchange* CameraExchange::Instance() {
    // The search runs only while nothing is stored, and its result is kept for later calls.
    if (!instance) instance = Engine::Ref<CameraExchange>(Engine::Object::FindObjectOfType<CameraExchange>());
    return instance.Get();
}

Engine::Vector3 CameraExchange::UIToMain(const Engine::Vector3& p) const {
    if (!uiCamera || !mainCamera) return p;
    return mainCamera->ViewportToWorldPoint(uiCamera->WorldToViewportPoint(p));
}

Engine::Vector3 CameraExchange::MainToUI(const Engine::Vector3& p) const {
    if (!uiCamera || !mainCamera) return p;
    return uiCamera->ViewportToWorldPoint(mainCamera->WorldToViewportPoint(p));
}

Engine::Vector3 CameraExchange::InforUiPosition() const {
    if (!inforAnchor) return Engine::Vector3::zero();
    // The offset is added in main camera world units, before the conversion.
    return MainToUI(inforAnchor->position() + Engine::Vector3::up() * anchorYOffset);
}

float CameraExchange::GetPercentCamera() const {
    // Sizes 5 and 10 give 0.5; a zero divisor gives 0.
    if (!uiCamera || !mainCamera || uiCamera->orthographicSize == 0.0f) return 0.0f;
    return mainCamera->orthographicSize / uiCamera->orthographicSize;
}
