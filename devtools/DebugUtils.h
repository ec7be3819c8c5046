#pragma once
// DebugUtils: static developer helpers. IsGod and IsDebug are always false (setting IsGod does
// nothing); ToggleGodMode returns false; UnlockAll, AddCoins and AddMoreCoins do nothing.
// ToggleDebugUI(value): the cheat panel (DebugUI) of the loaded scenes, inactive ones included,
// is activated or deactivated as given, or inverted without a value; nothing when there is none.
// ClearData(): every preference is deleted (the save files stay).
#include <optional>

class DebugUtils {
public:
    DebugUtils() = delete;

    static bool IsGod() { return false; }
    static void SetIsGod(bool) {}
    static bool IsDebug() { return false; }
    static bool ToggleGodMode() { return false; }
    static void UnlockAll() {}
    static void AddCoins() {}
    static void AddMoreCoins() {}
    static void ToggleDebugUI(std::optional<bool> value = std::nullopt);
    static void ClearData();
};
