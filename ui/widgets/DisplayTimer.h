#pragma once
// DisplayTimer: a countdown written through a text setter. TargetTime(): manualTargetTime when
// set, else for NextHour the next whole hour of the local device clock, for Tomorrow the next
// midnight, for Manual now. Refresh(): the span to the target (its absolute value when negative
// unless allowNegativeTime) written in `format` ("hh\:mm\:ss") into the setter's template. While
// enabled it refreshes at once and then every second of real time.
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/DateTime.h"
#include "ui/widgets/TextSetter.h"

class DisplayTimer : public Engine::Behaviour {
public:
    enum class Type { Manual = 0, NextHour = 1, Tomorrow = 2 };

    Engine::Ref<TextSetter> textSetter;
    std::string format = "hh\\:mm\\:ss";
    Type type = Type::Manual;
    bool allowNegativeTime = false;
    std::optional<Engine::DateTime> manualTargetTime;

    Engine::DateTime TargetTime() const;
    void SetTargetTime(Engine::DateTime target);
    void Refresh();
    // The text Refresh writes into the setter's template.
    std::string SpanText() const;

protected:
    void OnEnable() override;
};
