#pragma once
// Logify: collects values passed by binders or widget events into a message and writes it to the
// engine's info log (a scene-side trace aid).
//
// - Clear(data): msg = clearFormat filled with data.
// - Append(data): msg = msg + separator + the text of data.
// - Out(data): Append(data), then msg goes to the info log.
// - Log(data): the text of data goes to the info log (msg is untouched).
// Texts are composite-formatted as DataConverter::Fill does; none gives "".
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/runtime/Any.h"

class Logify : public Engine::Behaviour {
public:
    Logify();
    Logify(const Logify& other);
    ~Logify() override;

    std::string clearFormat = "{0}";
    std::string separator = "\n";
    std::string msg;

    void Clear(const Engine::Any& data);
    void Append(const Engine::Any& data);
    void Out(const Engine::Any& data);
    void Log(const Engine::Any& data);
};
