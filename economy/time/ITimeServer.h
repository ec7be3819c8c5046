#pragma once
// ITimeServer: a source of the current UTC time from outside the device.
//
// GetTime() runs on a worker thread, may block for a bounded time and never throws: a failure is
// answered with 0001-01-01 00:00:00 (any year below 1000 reads as "no answer").
#include "platform/runtime/DateTime.h"

namespace Vesk {

class ITimeServer {
public:
    virtual ~ITimeServer() = default;
    virtual Engine::DateTime GetTime() = 0;
    // True when syncing was switched off on purpose: asking would only fail.
    virtual bool IsOff() const { return false; }
};

}  // namespace Vesk
