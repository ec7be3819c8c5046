/*
 * Builds the store link from the package name, asked for on each call.
 */
#include "economy/world/Global.h"

#include "services/bridge/Utils.h"

std::string Global::AppID() { return Vesk::Utils::GetPackageName(); }

std::string Global::AppStoreLink() { return "https://play.google.com/store/apps/details?id=" + AppID(); }
