/*
 * Fills a text component from a format and a list of values. The setters store their value and
 * call Set, which chooses the text, finds the component on the same object when none is known, and
 * writes to it. Assigning the public fields directly shows nothing until Set runs.
 */
#include "ui/widgets/TextSetter.h"

#include <cstdint>

#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(TextSetter) {
    reflect.Base<AbstractTextSetter>();
    reflect.Factory();
}

ENGINE_REFLECT(TextSetter_AdvancedText) {
    reflect.Base<AbstractTextSetter>();
    reflect.Factory();
}

ENGINE_REFLECT(BigTextSetter) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(format);
    ENGINE_FIELD(defaultStr);
    ENGINE_METHOD(Set);
}

// The two component references are left out on purpose: a copy starts with empty ones and finds
// the text on its own object, not the one the original writes to.
BigTextSetter::BigTextSetter(const BigTextSetter& other)
    : Engine::Behaviour(other), format(other.format), defaultStr(other.defaultStr), datas(other.datas) {}

void BigTextSetter::SetFormat(std::string value) {
    format = std::move(value);
    Set();
}

void BigTextSetter::SetDatas(std::vector<Engine::Any> values) {
    datas = std::move(values);
    Set();
}

// Replaces the whole list, not just its first element.
void BigTextSetter::SetSingleData(Engine::Any value) { SetDatas({std::move(value)}); }

std::string BigTextSetter::FormatValues(const std::string& text, const std::vector<Engine::Any>& values) {
    // The texts of values that are no plain number, kept alive for the arguments below.
    std::vector<std::string> texts;
    // The reservation is needed, not just faster: arguments refer to strings in `texts`, and a
    // reallocation during push_back would move those strings away.
    texts.reserve(values.size());
    std::vector<Engine::Detail::FormatArgument> arguments;
    arguments.reserve(values.size());
    for (const Engine::Any& value : values) {
        // Only double, float, int and 64-bit integers are passed on as numbers; any other kind
        // becomes its ToString text, on which a numeric format has no number to work.
        if (const auto* d = value.TryGet<double>()) {
            arguments.push_back(Engine::Detail::MakeArgument(*d));
        } else if (const auto* f = value.TryGet<float>()) {
            arguments.push_back(Engine::Detail::MakeArgument(*f));
        } else if (const auto* i = value.TryGet<int>()) {
            arguments.push_back(Engine::Detail::MakeArgument(*i));
        } else if (const auto* l = value.TryGet<std::int64_t>()) {
            arguments.push_back(Engine::Detail::MakeArgument(*l));
        } else {
            texts.push_back(value.ToString());
            arguments.push_back(Engine::Detail::MakeArgument(texts.back()));
        }
    }
    // Invariant number formatting keeps the output independent of the device's language: 1.5 keeps
    // its decimal point.
    const Engine::Detail::FormatContext context{Engine::NumberFormatInfo::Invariant(), nullptr};
    return Engine::Detail::FormatComposite(text, context, arguments);
}

void BigTextSetter::Set() {
    std::string text;
    // With the format "Level {0}", the data 7 gives "Level 7"; no data and the default "-" give
    // "Level -"; with neither, the text stays "Level {0}", braces included.
    if (!datas.empty()) {
        text = FormatValues(format, datas);
    } else if (!defaultStr.empty()) {
        text = Engine::Format(format, defaultStr);
    } else {
        text = format;
    }
    // The search is repeated only while neither reference is live, and the UI text wins when both
    // components exist.
    if (!uiText && !meshText) {
        uiText = GetComponent<Engine::UI::Text>();
        if (!uiText) meshText = GetComponent<Engine::Render::TextMesh>();
    }
    if (Engine::UI::Text* ui = uiText.Get()) {
        ui->SetText(text);
    } else if (Engine::Render::TextMesh* mesh = meshText.Get()) {
        mesh->SetText(text);
    }
}
