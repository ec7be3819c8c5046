#pragma once
// Node declarations: how a graph container states its nodes, as an ordered table of
// declarations (kind, name, arguments) that BaseParameters builds in two passes.
//
// Building calls CreateParameter on every declaration first, so that a declaration may name
// inputs declared after it; only then Wire connects each node to its inputs by name. `find`
// returns the node registered under a name and throws (a programming error) when there is none.
//
// The kinds (value arguments written as floats are 32-bit floats widened to double):
//   ParameterAttribute          name, value           Parameter holding the value
//   ConstantParameterAttribute  name, value           ConstantParameter holding the value
//   BoundParameterAttribute     name, min, max        BoundParameter at min, bounds [min, larger]
//   BridgeParameterAttribute    name, source          BridgeParameter (default 0); Source = source
//   ClampedParameterAttribute   name, source, min, max (doubles)
//                                                     ClampedParameter; Source = source
//   Sum/Product/AdaptProduct/SumStackAttribute
//                               name, inputs          the list evaluator; AddParameter per input
//                                                     in list order
//   OneSumAttribute             name, [value = 1], inputs
//                                                     OneSumEvaluator with "Constant" = value
//   Min/Max/Subtract/Div/PowAttribute
//                               name, A, B            the two-input evaluator; A, then B
//
// ParameterDeclaration holds any kind by value so that a table reads as a plain list:
//     { ProductAttribute("IncomeFinal", {"IncomeBase", "IncomeMultiplier"}), ... }
// Its TypeName() is the kind's full type name ("Vesk.ProductAttribute"), used in build messages.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "economy/parameters/IParameter.h"

namespace Vesk {

class AbstractParameterAttribute {
public:
    using Lookup = std::function<ParameterPtr(const std::string& name)>;

    virtual ~AbstractParameterAttribute() = default;

    const std::string& Name() const { return name; }

    // A new node named Name(), or null when this kind cannot make one.
    virtual ParameterPtr CreateParameter() const = 0;
    // Connects `node` (made by this declaration's CreateParameter) to its inputs. Leaves have none.
    virtual void Wire(IParameter& node, const Lookup& find) const;

protected:
    explicit AbstractParameterAttribute(std::string_view parameterName) : name(parameterName) {}

    // The node as made by CreateParameter; a node of another kind is a programming error.
    template <class T>
    static T& As(IParameter& node);

private:
    std::string name;
};

class ParameterAttribute : public AbstractParameterAttribute {
public:
    ParameterAttribute(std::string_view name, float value) : AbstractParameterAttribute(name), value(value) {}
    ParameterPtr CreateParameter() const override;

    double value;
};

class ConstantParameterAttribute : public AbstractParameterAttribute {
public:
    ConstantParameterAttribute(std::string_view name, float value) : AbstractParameterAttribute(name), value(value) {}
    ParameterPtr CreateParameter() const override;

    double value;
};

class BoundParameterAttribute : public AbstractParameterAttribute {
public:
    BoundParameterAttribute(std::string_view name, float minValue, float maxValue)
        : AbstractParameterAttribute(name), minValue(minValue), maxValue(maxValue) {}
    ParameterPtr CreateParameter() const override;

    double minValue;
    double maxValue;
};

class BridgeParameterAttribute : public AbstractParameterAttribute {
public:
    BridgeParameterAttribute(std::string_view name, std::string_view sourceName)
        : AbstractParameterAttribute(name), source(sourceName) {}
    ParameterPtr CreateParameter() const override;
    void Wire(IParameter& node, const Lookup& find) const override;

    std::string source;
};

class ClampedParameterAttribute : public AbstractParameterAttribute {
public:
    ClampedParameterAttribute(std::string_view name, std::string_view sourceName, double min, double max)
        : AbstractParameterAttribute(name), source(sourceName), min(min), max(max) {}
    ParameterPtr CreateParameter() const override;
    void Wire(IParameter& node, const Lookup& find) const override;

    std::string source;
    double min;
    double max;
};

// The list evaluators' declarations: the inputs are added in list order.
class ListEvaluatorAttribute : public AbstractParameterAttribute {
public:
    void Wire(IParameter& node, const Lookup& find) const override;

    std::vector<std::string> inputs;

protected:
    ListEvaluatorAttribute(std::string_view name, std::initializer_list<std::string_view> inputNames);
};

class SumAttribute : public ListEvaluatorAttribute {
public:
    SumAttribute(std::string_view name, std::initializer_list<std::string_view> inputs = {})
        : ListEvaluatorAttribute(name, inputs) {}
    ParameterPtr CreateParameter() const override;
};

class ProductAttribute : public ListEvaluatorAttribute {
public:
    ProductAttribute(std::string_view name, std::initializer_list<std::string_view> inputs = {})
        : ListEvaluatorAttribute(name, inputs) {}
    ParameterPtr CreateParameter() const override;
};

class AdaptProductAttribute : public ListEvaluatorAttribute {
public:
    AdaptProductAttribute(std::string_view name, std::initializer_list<std::string_view> inputs = {})
        : ListEvaluatorAttribute(name, inputs) {}
    ParameterPtr CreateParameter() const override;
};

class SumStackAttribute : public ListEvaluatorAttribute {
public:
    SumStackAttribute(std::string_view name, std::initializer_list<std::string_view> inputs = {})
        : ListEvaluatorAttribute(name, inputs) {}
    ParameterPtr CreateParameter() const override;
};

class OneSumAttribute : public ListEvaluatorAttribute {
public:
    OneSumAttribute(std::string_view name, std::initializer_list<std::string_view> inputs = {})
        : OneSumAttribute(name, 1.0f, inputs) {}
    OneSumAttribute(std::string_view name, float value, std::initializer_list<std::string_view> inputs = {})
        : ListEvaluatorAttribute(name, inputs), value(value) {}
    ParameterPtr CreateParameter() const override;

    double value;
};

// The two-input evaluators' declarations: A is wired first, then B.
class TwoParamsAttribute : public AbstractParameterAttribute {
public:
    void Wire(IParameter& node, const Lookup& find) const override;

    std::string a;
    std::string b;

protected:
    TwoParamsAttribute(std::string_view name, std::string_view aName, std::string_view bName)
        : AbstractParameterAttribute(name), a(aName), b(bName) {}
};

class MinAttribute : public TwoParamsAttribute {
public:
    MinAttribute(std::string_view name, std::string_view a, std::string_view b) : TwoParamsAttribute(name, a, b) {}
    ParameterPtr CreateParameter() const override;
};

class MaxAttribute : public TwoParamsAttribute {
public:
    MaxAttribute(std::string_view name, std::string_view a, std::string_view b) : TwoParamsAttribute(name, a, b) {}
    ParameterPtr CreateParameter() const override;
};

class SubtractAttribute : public TwoParamsAttribute {
public:
    SubtractAttribute(std::string_view name, std::string_view a, std::string_view b) : TwoParamsAttribute(name, a, b) {}
    ParameterPtr CreateParameter() const override;
};

class DivAttribute : public TwoParamsAttribute {
public:
    DivAttribute(std::string_view name, std::string_view a, std::string_view b) : TwoParamsAttribute(name, a, b) {}
    ParameterPtr CreateParameter() const override;
};

class PowAttribute : public TwoParamsAttribute {
public:
    PowAttribute(std::string_view name, std::string_view a, std::string_view b) : TwoParamsAttribute(name, a, b) {}
    ParameterPtr CreateParameter() const override;
};

// One entry of a declaration table: any declaration kind, held by value.
class ParameterDeclaration {
public:
    template <class T>
        requires(std::is_base_of_v<AbstractParameterAttribute, std::remove_cvref_t<T>>)
    ParameterDeclaration(T&& kind)  // NOLINT: implicit, so that tables list the kinds themselves
        : declaration(std::make_shared<const std::remove_cvref_t<T>>(std::forward<T>(kind))) {}

    const AbstractParameterAttribute& operator*() const { return *declaration; }
    const AbstractParameterAttribute* operator->() const { return declaration.get(); }
    const std::string& Name() const { return declaration->Name(); }
    std::string TypeName() const;

private:
    std::shared_ptr<const AbstractParameterAttribute> declaration;
};

using ParameterDeclarations = std::vector<ParameterDeclaration>;

}  // namespace Vesk
