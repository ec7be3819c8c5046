#pragma once
// WindowOverlay: something drawn over the game in the desktop window by the app itself (the
// developer build's tool menu). RunWindow opens it once the window and its renderer exist, offers
// it every event first (an event it takes does not reach the game), has it draw after the game's
// frame and before the frame is shown (also into screenshots), and closes it before the renderer
// goes. One overlay at a time; none by default.
#include <memory>

#include <SDL.h>

namespace Engine::Desktop {

class WindowOverlay {
public:
    virtual ~WindowOverlay() = default;
    virtual void Open(SDL_Window* window, SDL_Renderer* renderer) = 0;
    // True when the overlay takes the event.
    virtual bool HandleEvent(const SDL_Event& event) = 0;
    virtual void Draw() = 0;
    virtual void Close() = 0;
};

void SetWindowOverlay(std::unique_ptr<WindowOverlay> overlay);
WindowOverlay* CurrentWindowOverlay();

}  // namespace Engine::Desktop
