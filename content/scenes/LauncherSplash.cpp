/*
 * Each frame Refresh turns the launcher's load operation into a progress value and Show draws it;
 * without a launcher the last picture stays.
 */
#include "content/scenes/LauncherSplash.h"

#include <algorithm>

#include "foundation/localization/T.h"
#include "platform/runtime/Reflection.h"
#include "services/startup/Launcher.h"

ENGINE_REFLECT(LauncherSplash) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(launcher);
    ENGINE_FIELD(fill);
    ENGINE_FIELD(status);
}

void LauncherSplash::Refresh() {
    const Launcher* source = launcher.Get();
    if (!source) return;
    // The operation is not valid until a load exists, and the bar stays empty until then.
    Show(source->operation.isValid() ? source->operation.progress() : 0.0f);
}

void LauncherSplash::Show(float progress) {
    shown = std::clamp(progress, 0.0f, 1.0f);
    if (Engine::UI::RectTransform* bar = fill.Get()) bar->SetAnchorMax({shown, 1.0f});
    if (Engine::UI::Text* text = status.Get()) {
        text->SetText(T::_("Main/Loading...").value_or("Loading..."));
    }
}
