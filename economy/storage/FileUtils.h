#pragma once
// Paths of the save files: every save file lives directly in the app's document folder
// (Engine::DocumentFolder), addressed by a plain file name. A name that would leave the folder
// (a separator, "..") is refused by the document folder; GetDocumentPath then raises
// std::runtime_error, as it does when no document folder is available, since a save file path
// that is not in the folder would be worse than none.
#include <string>
#include <string_view>

class FileUtils {
public:
    FileUtils() = delete;
    static std::string GetDocumentDirectory();
    static std::string GetDocumentPath(std::string_view name);
};
