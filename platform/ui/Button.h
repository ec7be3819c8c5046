#pragma once
// Engine::UI::Button: a selectable that raises onClick when clicked while active and interactable
// (also by Press() from code, with the same conditions).
#include "platform/core/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button();
    Button(const Button& other);
    ~Button() override;

    SceneEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void Press();
};

}  // namespace Engine::UI
