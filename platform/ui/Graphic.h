#pragma once
// Engine::UI::Graphic: the base of the UI widgets that draw something (texts, images).
//
// For now a widget is plain data on a scene object: its colour and its enabled flag, which the
// headless back end only keeps and a desktop back end will draw. Widgets are behaviours, so a
// disabled widget keeps its values but is not drawn.
//
// Reflection: "color" (Engine::Color) and "enabled" (bool) are registered as read-write properties,
// so that data bindings and other by-name writers reach them. Writes take exactly these types (the
// registry converts nothing).
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace Engine::UI {

class Graphic : public Behaviour {
public:
    ~Graphic() override;

    const Color& color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

protected:
    Graphic();
    Graphic(const Graphic& other);

private:
    // Widgets start opaque white, so that a fresh image shows its sprite as authored.
    Color color_ = Color::white();
};

}  // namespace Engine::UI
