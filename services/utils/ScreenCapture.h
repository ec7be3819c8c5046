#pragma once
// ScreenCapture: a picture of what the cameras show, saved as PNG in the document folder.
// - Capture(): makes the screen-sized images on first use (an RGB picture and a render target
//   with a 16-bit depth buffer), renders every enabled camera once into the target (each camera's
//   own target is put back afterwards) and marks the capture as not saved.
// - Save(filename, imagePath): imagePath is the file's full path in the document folder. The name
//   must be a plain file name (no separator, no ".."): any other name gives false and an error line,
//   and imagePath stays empty. Without an unsaved capture it gives false and writes nothing.
//   Otherwise it copies the target into the picture, encodes it as PNG and replaces the file
//   atomically; a failed write logs "Exception " with the reason, gives false and keeps the capture
//   unsaved, so that a retry can still save it. After a write the capture counts as saved.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Texture.h"
#include "platform/runtime/GlobalState.h"

class ScreenCapture {
public:
    ScreenCapture() = delete;

    static void Capture();
    static bool Save(std::string_view filename, std::string& imagePath);
    static bool FileNotSaved() { return fileNotSaved; }

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static void CreateImages();

    static inline std::unique_ptr<Engine::Texture2D> texture;
    static inline std::shared_ptr<Engine::RenderTexture> renderTexture;
    static inline bool fileNotSaved = false;
};
