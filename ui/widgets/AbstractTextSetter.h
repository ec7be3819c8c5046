#pragma once
// AbstractTextSetter: puts a formatted text into a text component.
// - Set(args...): with arguments, replaceTemplate formatted with them (an empty template gives an
//   empty text); without arguments, replaceTemplate unchanged. The result goes to SetText, which
//   the concrete setter writes into its own kind of text component.
// SceneTextSetter: the setter of a scene text (TextMesh) on its own object, or `target` when set.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/Format.h"

class AbstractTextSetter : public Engine::Behaviour {
public:
    std::string replaceTemplate;

    template <class... Args>
    void Set(const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            SetText(replaceTemplate);
        } else {
            SetText(Engine::Format(replaceTemplate, args...));
        }
    }

    virtual void SetText(const std::string& text) = 0;

protected:
    AbstractTextSetter() = default;
    AbstractTextSetter(const AbstractTextSetter& other) : Behaviour(other), replaceTemplate(other.replaceTemplate) {}
};

class SceneTextSetter : public AbstractTextSetter {
public:
    SceneTextSetter() = default;
    SceneTextSetter(const SceneTextSetter& other) : AbstractTextSetter(other), target(other.target) {}

    Engine::Ref<Engine::Render::TextMesh> target;

    void SetText(const std::string& text) override;
};
