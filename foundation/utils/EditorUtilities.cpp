/*
 * Answers an image copy request with a log line; the pointer is never read.
 */
#include "foundation/utils/EditorUtilities.h"

#include "platform/runtime/Log.h"

namespace Tolvane {

void ClipboardUtils::CopyImage(const Engine::Object*) { Engine::Log::Info("Only works in Editor"); }

}  // namespace Tolvane
