#pragma once
// Tolvane::StorageUtils::ClearPersistentDataPath: deletes every save. It removes each folder
// directly in the app's document folder with its contents, then every other entry there (files and
// links; a link is removed, never what it points to), logging "Clear persistent: " + the full path
// of each. Without a usable document folder it does nothing. A removal that fails is logged as an
// error and the rest goes on.
// It is a developer's reset: nothing a player can reach may call it.
namespace Tolvane {

class StorageUtils {
public:
    StorageUtils() = delete;
    static void ClearPersistentDataPath();
};

}  // namespace Tolvane
