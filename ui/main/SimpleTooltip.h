#pragma once
// SimpleTooltip: the one tooltip bubble of the game scene (a scene singleton).
//
// Show(text, worldStartPosition): writes the text, puts `positionRoot` at the point (local depth
// 0, scale 1, active), sizes the bubble (`textContainer`) to the text's preferred width plus twice
// textPadding, at most maxWidth (own width minus twice screenPadding), and keeps it inside the own
// rectangle less screenPadding on each side; the arrow (`pointer`) stays at least pointerPadding
// inside those limits. Then the root pops in (0 to 1 in 0.25 s, OutBack) and, after `life`
// seconds, shrinks away (0.25 s, InBack; it stays active at scale 0). The wait runs four times as
// fast from the first press (finger or mouse) after the show. Game time throughout.
// Hide(): stops all that and switches the root off; the tooltip hides itself when it becomes the
// scene's tooltip.
#include <array>
#include <string>

#include "foundation/scene/SingletonMono.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/time/Routine.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/TextSetter.h"

class SimpleTooltip : public Tolvane::SingletonMono<SimpleTooltip> {
public:
    ~SimpleTooltip() override;

    float screenPadding = 20.0f;
    float textPadding = 20.0f;
    float pointerPadding = 20.0f;
    Engine::Ref<Engine::Transform> positionRoot;
    Engine::Ref<Engine::UI::RectTransform> pointer;
    Engine::Ref<Engine::UI::RectTransform> textContainer;
    Engine::Ref<TextSetter> textSet;
    float life = 2.0f;

    float maxWidth();
    void Show(const std::string& text, Engine::Vector3 worldStartPosition);
    void Hide();
    // The speed of the remaining wait: 1, or 4 once pressed.
    float WaitSpeed() const { return pressed ? 4.0f : 1.0f; }

protected:
    void OnNewSingletonInstance() override;

private:
    // The horizontal extent of a rectangle in our own local space.
    std::array<float, 2> Extent(Engine::UI::RectTransform& rect);
    static Engine::Routine Life(Engine::Ref<SimpleTooltip> self);
    void Listen(bool on);

    bool pressed = false;
};
