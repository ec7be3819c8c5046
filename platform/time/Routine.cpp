/*
 * Looks a handle's id up in the scheduler; an empty handle answers false.
 */
#include "platform/time/Routine.h"

#include "platform/time/RoutineScheduler.h"

namespace Engine {

bool RoutineHandle::IsRunning() const { return id_ != 0 && Detail::RoutineScheduler::Instance().IsRunning(id_); }

}  // namespace Engine
