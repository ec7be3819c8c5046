#pragma once
// TextSetter: the text setter of a UI text on its own object.
// TextSetter_AdvancedText: the text setter of an advanced text on its own object.
// BigTextSetter: writes `format` into the UI text on its object, else the text mesh: formatted
// with `datas` when it has elements, else with `defaultStr` when that is not empty, else `format`
// as it stands. Every setter of its values writes again.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/Any.h"
#include "platform/ui/Text.h"
#include "ui/widgets/AbstractTextSetter.h"

class TextSetter : public AbstractTextSetterOf<Engine::UI::Text> {
public:
    TextSetter() = default;
    TextSetter(const TextSetter& other) = default;
};

class TextSetter_AdvancedText : public AbstractTextSetterOf<Engine::UI::AdvancedText> {
public:
    TextSetter_AdvancedText() = default;
    TextSetter_AdvancedText(const TextSetter_AdvancedText& other) = default;
};

class BigTextSetter : public Engine::Behaviour {
public:
    BigTextSetter() = default;
    BigTextSetter(const BigTextSetter& other);

    std::string format;
    std::string defaultStr;
    std::vector<Engine::Any> datas;

    const std::string& Format() const { return format; }
    void SetFormat(std::string value);
    const std::vector<Engine::Any>& Datas() const { return datas; }
    void SetDatas(std::vector<Engine::Any> values);
    Engine::Any SingleData() const { return datas.empty() ? Engine::Any() : datas.front(); }
    void SetSingleData(Engine::Any value);
    void SetData(std::vector<Engine::Any> values) { SetDatas(std::move(values)); }
    void Set();

    // `format` filled with values of any kind: numbers keep their format strings.
    static std::string FormatValues(const std::string& format, const std::vector<Engine::Any>& values);

private:
    Engine::Ref<Engine::UI::Text> uiText;
    Engine::Ref<Engine::Render::TextMesh> meshText;
};
