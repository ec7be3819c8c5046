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

    // DoSet: the one write of the family; the concrete setter writes its own kind of text.
    virtual void SetText(const std::string& text) = 0;
    void DoSet(const std::string& text) { SetText(text); }
    void OverrideSet(const std::string& text) { SetText(text); }

protected:
    AbstractTextSetter() = default;
    AbstractTextSetter(const AbstractTextSetter& other) : Behaviour(other), replaceTemplate(other.replaceTemplate) {}
};

// AbstractTextSetterOf<T>: a setter whose target widget of type T is found on its own object at
// first use and cached; without one the write does nothing. (The family's plain class keeps the
// name AbstractTextSetter, which its callers hold references to.)
template <class T>
class AbstractTextSetterOf : public AbstractTextSetter {
public:
    AbstractTextSetterOf() = default;
    AbstractTextSetterOf(const AbstractTextSetterOf& other) : AbstractTextSetter(other) {}

    T* Target() {
        if (!target_) target_ = GetComponent<T>();
        return target_.Get();
    }
    void SetText(const std::string& text) override {
        if (T* widget = Target()) widget->SetText(text);
    }

private:
    Engine::Ref<T> target_;
};

class SceneTextSetter : public AbstractTextSetter {
public:
    SceneTextSetter() = default;
    SceneTextSetter(const SceneTextSetter& other) : AbstractTextSetter(other), target(other.target) {}

    Engine::Ref<Engine::Render::TextMesh> target;

    void SetText(const std::string& text) override;
};

// TextSetter_MeshText: the setter of a 3D text mesh; the scene setter above is that setter.
using TextSetter_MeshText = SceneTextSetter;
