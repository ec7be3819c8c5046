#pragma once
// Small helpers for the parameter graph tests: a recorder of Changed notifications and an
// evaluator that counts its recomputations.
#include <memory>
#include <string>
#include <vector>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/IParameter.h"

namespace GraphTest {

// Records the name of the node passed with every Changed of the watched nodes, in order.
class ChangeRecorder {
public:
    ~ChangeRecorder() {
        for (auto* node : watched_) node->Changed().Remove(this, "record");
    }
    void Watch(Vesk::IParameter& node) {
        watched_.push_back(&node);
        node.Changed().Add(this, "record", [this](Vesk::IParameter& sender) { names.push_back(sender.Name()); });
    }
    std::vector<std::string> names;

private:
    std::vector<Vesk::IParameter*> watched_;
};

class CountingSum : public Vesk::SumEvaluator {
public:
    using SumEvaluator::SumEvaluator;
    mutable int computations = 0;

protected:
    Vesk::SecuredDouble Compute() const override {
        ++computations;
        return SumEvaluator::Compute();
    }
};

inline std::shared_ptr<Vesk::Parameter> Leaf(std::string name, double value) {
    return std::make_shared<Vesk::Parameter>(std::move(name), value);
}

}  // namespace GraphTest
