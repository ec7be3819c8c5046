#include "platform/ui/Image.h"

#include "platform/runtime/Reflection.h"

namespace Engine::UI {

Image::Image() = default;
Image::Image(const Image& other) = default;
Image::~Image() = default;

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Image) {
    using I = Engine::UI::Image;
    reflect.Base<Engine::UI::Graphic>();
    reflect.Property("sprite", &I::sprite, &I::SetSprite);
}
