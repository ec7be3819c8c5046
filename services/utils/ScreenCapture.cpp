/*
 * Takes a picture in two steps that share static images and one flag. Capture renders the cameras
 * into an off-screen target and raises the flag; Save reads that target back, encodes it and
 * lowers the flag only once the file is written. Capture must therefore come first, and a second
 * Capture before Save replaces the pending picture.
 */
#include "services/utils/ScreenCapture.h"

#include <string>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/runtime/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DocumentFolder.h"

void ScreenCapture::CreateImages() {
    // Both images are made together, so testing one is enough. They keep the screen size of the
    // first capture until the static state is cleared.
    if (texture) return;
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    texture = std::make_unique<Engine::Texture2D>(width, height, Engine::TextureFormat::RGB24, false);
    renderTexture = std::make_shared<Engine::RenderTexture>(width, height, 16);
}

void ScreenCapture::Capture() {
    CreateImages();
    for (Engine::Camera* camera : Engine::Camera::allCameras()) {
        // Holding the camera's own target here keeps it alive while the field points elsewhere.
        std::shared_ptr<Engine::RenderTexture> own = camera->targetTexture;
        camera->targetTexture = renderTexture;
        camera->Render();
        camera->targetTexture = std::move(own);
    }
    fileNotSaved = true;
}

bool ScreenCapture::Save(std::string_view filename, std::string& imagePath) {
    imagePath.clear();
    // Backslashes are refused separately, so one name is judged alike on every platform.
    if (!Engine::DocumentFolder::IsPlainFileName(filename) || filename.find('\\') != std::string_view::npos) {
        Engine::Log::Error("ScreenCapture.Save: not a plain file name: " + std::string(filename));
        return false;
    }
    const auto path = Engine::DocumentFolder::FilePath(filename);
    if (!path) {
        Engine::Log::Error("ScreenCapture.Save: no document folder for " + std::string(filename));
        return false;
    }
    // Set before the check below, so a false result can still come with a filled path.
    imagePath = path->string();
    if (!texture || !fileNotSaved) return false;

    // ReadPixels copies from the active render target, so ours must be active first.
    Engine::RenderTexture::SetActive(renderTexture);
    texture->ReadPixels(Engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                                     static_cast<float>(texture->height())),
                        0, 0);
    texture->Apply();
    Engine::RenderTexture::SetActive(nullptr);
    const std::vector<std::uint8_t> png = texture->EncodeToPNG();
    const bool written =
        Engine::AtomicFile::WriteAll(imagePath, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    if (!written) {
        Engine::Log::Info("Exception could not write " + imagePath);
        return false;
    }
    fileNotSaved = false;
    return true;
}

const Engine::StaticState ScreenCapture::staticState{"ScreenCapture", [] {
    texture.reset();
    renderTexture.reset();
    fileNotSaved = false;
}};
