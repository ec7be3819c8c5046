#pragma once
// MainScreenBuilders: the main screen on the game scene's canvas (1080 x 1920 reference units).
//
// - BuildMainScreen(canvas): the header (gold and diamonds as displayed, income per second, world
//   level and experience), the bottom tab panel (screen locators, the bottom-stretched container
//   expanded at 700 and collapsed at 140 units, the tab row, the collapse button and its arrow,
//   the x1/x10/x100 button, the page description, the page area and the locked panel that fades
//   the page behind it through the HiddenByLockedTab channel), the templates of the tab button,
//   the three pages and their rows, and the panel's world listener. The canvas must carry the
//   UIViewsController and come after the universe controller, so that the listener adopts the
//   start world.
// - Every widget is written by a data binder from its view's bindable members; buttons call the
//   views' handlers.
#include "platform/core/SceneObject.h"

class MainGameTabs;

namespace MainScreenBuilders {

MainGameTabs* BuildMainScreen(Engine::SceneObject* canvas);

}  // namespace MainScreenBuilders
