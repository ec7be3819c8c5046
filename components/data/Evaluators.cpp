/*
 * Computes a number from a constant and other value assets and passes each change on. A variable's
 * OnValueChanged calls Recalculate, which stores the new result and raises the evaluator's own
 * OnValueChanged, so evaluators that list other evaluators update in a chain. The template bodies
 * are here and are instantiated for the double and float pairs, followed by the reflection
 * registrations of the value and evaluator classes.
 */
#include "components/data/Evaluators.h"

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane::DataArchitecture {

template <class Base, class Number>
void Evaluator<Base, Number>::SetValue(Stored /*value*/) {
    Engine::Log::Error("You can't change evaluator value directly. Instead this will recalculate.", this);
    Recalculate();
}

// With constant 2 and variables 3 and 4, Sum gives 9, Product 24, SubOneSum 2 + 2 + 3 = 7 and
// AddOneProduct 2 * 4 * 5 = 40.
template <class Base, class Number>
Number Evaluator<Base, Number>::GetCurrentValue() const {
    // The constant seeds the products too: a float constant left at its default 0 keeps a product
    // of finite variables at 0.
    Number result = static_cast<Number>(constant);
    for (const Engine::Ref<Base>& variable : variables) {
        const Base* value = variable.Get();
        // An empty entry is skipped, which leaves the result as it was in every mode instead of
        // counting as 0.
        if (!value) continue;
        const Number v = static_cast<Number>(value->Value());
        switch (type) {
            case Type::Sum: result += v; break;
            case Type::Product: result *= v; break;
            case Type::SubOneSum: result += v - Number(1); break;
            case Type::AddOneProduct: result *= v + Number(1); break;
        }
    }
    return result;
}

template <class Base, class Number>
void Evaluator<Base, Number>::Listen() {
    for (const Engine::Ref<Base>& variable : variables) {
        Base* value = variable.Get();
        if (!value) continue;
        // Removing before adding keeps one subscription even when a variable is listed twice or
        // Listen runs again. GetCurrentValue still counts a repeated variable each time it is
        // listed.
        value->OnValueChanged.template Remove<&Evaluator::Recalculate>(this);
        if (value != this) value->OnValueChanged.template Add<&Evaluator::Recalculate>(this);
    }
}

// Walks the present list, so call it before editing `variables` on an enabled evaluator and Listen
// afterwards; otherwise a removed entry stays subscribed.
template <class Base, class Number>
void Evaluator<Base, Number>::Unlisten() {
    for (const Engine::Ref<Base>& variable : variables) {
        if (Base* value = variable.Get()) value->OnValueChanged.template Remove<&Evaluator::Recalculate>(this);
    }
}

template <class Base, class Number>
void Evaluator<Base, Number>::Recalculate() {
    // If A and B list each other, A's event recalculates B, whose event comes back to A and stops
    // here. A keeps the value it stored at the start of the round.
    if (recalculating_) {
        Engine::Log::Error(Engine::Format("Evaluator cycle in {0}", this->name()), this);
        return;
    }
    recalculating_ = true;
    // Clears the flag on every way out, also when a listener throws. The flag has to stay set
    // through Invoke, because a cycle returns during that call.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{recalculating_};
    // Stored before the event is raised, so listeners that call Value() read the new result.
    this->_value = Stored(GetCurrentValue());
    this->OnValueChanged.Invoke();
}

// Computes the result afresh, so the text can differ from the stored Value() while the evaluator
// is disabled.
template <class Base, class Number>
std::string Evaluator<Base, Number>::GetFormulaString() const {
    const char* format = nullptr;
    switch (type) {
        case Type::Sum: format = "{0} + sum(variables) = {1}"; break;
        case Type::Product: format = "{0} * product(variables) = {1}"; break;
        case Type::SubOneSum: format = "{0} + sum(variables - 1) = {1}"; break;
        case Type::AddOneProduct: format = "{0} * product(variables + 1) = {1}"; break;
    }
    if (!format) return {};
    return Engine::Format(format, static_cast<Number>(constant), GetCurrentValue());
}

// The member bodies are visible only here, so another Base and Number pair needs its own
// instantiation in this place and an extern declaration in the header.
template class Evaluator<DoubleValue, double>;
template class Evaluator<FloatValue, float>;

}  // namespace Tolvane::DataArchitecture

using namespace Tolvane::DataArchitecture;

ENGINE_REFLECT(Tolvane::DataArchitecture::ScriptableValue<>) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IEvent>();
    ENGINE_METHOD(InvokeMainEvent);
}

// Registers the ScriptableValue<T> base and the named asset class together. T must match the
// class's real base and must not contain a bare comma, which would split it into two macro
// arguments.
#define TOLVANE_REFLECT_VALUE(Class, T)                                              \
    ENGINE_REFLECT(Tolvane::DataArchitecture::ScriptableValue<T>) {                  \
        reflect.Base<ScriptableValue<>>();                                           \
        ENGINE_FIELD(_value).Private();              \
        ENGINE_PROPERTY(Value, SetValue); \
    }                                                                                \
    ENGINE_REFLECT(Tolvane::DataArchitecture::Class) {                               \
        reflect.Base<ScriptableValue<T>>();                                          \
        reflect.Factory();                                                           \
    }

TOLVANE_REFLECT_VALUE(DoubleValue, Tolvane::SerializableDouble)
TOLVANE_REFLECT_VALUE(FloatValue, float)
TOLVANE_REFLECT_VALUE(IntValue, int)
TOLVANE_REFLECT_VALUE(ObjectValue, Engine::Ref<Engine::Object>)
TOLVANE_REFLECT_VALUE(StringValue, std::string)
#undef TOLVANE_REFLECT_VALUE

ENGINE_REFLECT(Tolvane::DataArchitecture::DoubleEvaluator) {
    reflect.Base<DoubleValue>();
    ENGINE_FIELD(constant);
    ENGINE_FIELD(variables);
    ENGINE_METHOD(Recalculate);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::DataArchitecture::FloatEvaluator) {
    reflect.Base<FloatValue>();
    ENGINE_FIELD(constant);
    ENGINE_FIELD(variables);
    ENGINE_METHOD(Recalculate);
    reflect.Factory();
}
