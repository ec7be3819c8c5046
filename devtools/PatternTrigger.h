#pragma once
// PatternTrigger: fires onTriggered when the last values fed to it match its pattern.
// When enabled the input is emptied and `pattern` is parsed: split at commas, empty pieces
// dropped, each piece trimmed and read as an integer. A piece that is not an integer logs the
// error "PatternTrigger: invalid pattern '{0}'" and leaves the pattern empty, so that it never
// fires. Feed(value) appends; once the input holds at least as many values as the pattern, its
// last values are compared with the pattern; a full match raises onTriggered and empties the input.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

class PatternTrigger : public Engine::Behaviour {
public:
    std::string pattern = "1,2,3,4,5,6,7,8,9,0";
    Engine::SceneEvent<> onTriggered;

    const std::vector<int>& Pattern() const { return parsed; }
    const std::vector<int>& Inputs() const { return inputs; }
    void Feed(int value);

protected:
    void OnEnable() override;

private:
    std::vector<int> parsed;
    std::vector<int> inputs;
};
