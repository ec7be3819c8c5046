#pragma once
// Small utilities of Tolvane that serve the content editor and do nothing, or nearly nothing, in
// the running game. They exist so that shared code can call them unconditionally.
// - Initialization: hooks around the first scene load; empty.
// - ClipboardUtils::CopyImage: only the editor has an image clipboard; logs "Only works in Editor".
// - ProfilerUtils: sample markers; no profiler outside the editor.
// - AssetUtils::SetDirty: marks an asset changed for the editor; nothing to do at run time.
#include <string_view>

#include "platform/core/Object.h"

namespace Tolvane {

class Initialization {
public:
    Initialization() = delete;
    static void OnBeforeSceneLoadRuntimeMethod() {}
    static void OnAfterSceneLoadRuntimeMethod() {}
};

class ClipboardUtils {
public:
    ClipboardUtils() = delete;
    static void CopyImage(const Engine::Object* texture);
};

class ProfilerUtils {
public:
    ProfilerUtils() = delete;
    static void BeginSample(std::string_view) {}
    static void EndSample() {}
};

class AssetUtils {
public:
    AssetUtils() = delete;
    static void SetDirty(Engine::Object*) {}
};

}  // namespace Tolvane
