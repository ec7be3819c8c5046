#pragma once
// TimeFormatter: a data provider that turns a remaining time into text for the scene's binders.
//
// - SetRemaining(seconds) stores the seconds and raises OnDataChangedEvent with (this, -1, this);
//   nothing in code sets it, the scenes wire it.
// - Text(): under one day, TimeUtils::FormatTimeSpan(Remaining) ("mm:ss" or "hh:mm:ss"); from one
//   day on, the localised "Time/X Day" (exactly one day) or "Time/X Days" text with the day count,
//   followed by a blank and the "Time/X Hour"/"Time/X Hours" text when the span has hours left.
//   A remaining time that is not finite or lies beyond the span range is read as none left / the
//   longest span, so a bad wiring shows a text instead of failing.
// - Days()/Day()/Hours()/Hour(): the localised texts of those keys ("" when the tables lack them).
// - Binding filters: the one name "info".
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"

class TimeFormatter : public Engine::Behaviour, public IDataProvider {
public:
    double Remaining() const { return _remaining; }
    void SetRemaining(double seconds);

    std::string Text() const;
    static std::string Days();
    static std::string Day();
    static std::string Hours();
    static std::string Hour();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(TimeFormatter)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    DataChangedEvent OnDataChangedEvent;

private:
    double _remaining = 0.0;
};
