#pragma once
// Engine::UI::Image: an image widget on a scene object.
//
// The sprite is named by its resource name ("Icons/Gold"); an empty name shows no sprite. Loading
// and drawing the picture come with the full UI toolkit and its render back end.
//
// Reflection: "sprite" (std::string) is a read-write property, next to the inherited "color" and
// "enabled".
#include <string>

#include "platform/ui/Graphic.h"

namespace Engine::UI {

class Image : public Graphic {
public:
    Image();
    Image(const Image& other);
    ~Image() override;

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

private:
    std::string sprite_;
};

}  // namespace Engine::UI
