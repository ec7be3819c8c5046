/*
 * One pointer per thread, so cloning on one thread never registers another's Refs.
 */
#include "platform/core/Ref.h"

namespace Engine::Detail {

thread_local CloneRefRegistry* t_cloneRefs = nullptr;

}  // namespace Engine::Detail
