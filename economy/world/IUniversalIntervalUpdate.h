#pragma once
// IUniversalIntervalUpdate: a receiver of the economy's repeating tick. The argument is the tick
// interval in game seconds; receivers that add income per tick ignore it (one tick is one step).
class IUniversalIntervalUpdate {
public:
    virtual ~IUniversalIntervalUpdate() = default;
    virtual void OnUniversalIntervalUpdate(float interval) = 0;
};
