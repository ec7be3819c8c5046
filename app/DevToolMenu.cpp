/*
 * Lays a Dear ImGui window over the game and runs developer methods from it. Install hands the
 * overlay to the desktop layer, and Open creates the ImGui context that event handling, drawing
 * and Close rely on. A drawn frame walks from the registry's tools through their groups to the
 * methods, and a pressed button runs its method at once, inside the ImGui frame. Visibility is one
 * flag, shared by the key and the window's close button.
 */
#include "app/DevToolMenu.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <memory>
#include <string>

#include "devtools/MasterTool.h"
#include "platform/core/SceneObject.h"
#include "platform/desktop/WindowOverlay.h"
#include "platform/runtime/Log.h"

namespace DevToolMenu {

namespace {

class Menu : public Engine::Desktop::WindowOverlay {
public:
    void Open(SDL_Window* window, SDL_Renderer* renderer) override {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForSDLRenderer(window);
        ImGui_ImplSDLRenderer_Init(renderer);
        open_ = true;
    }

    bool HandleEvent(const SDL_Event& event) override {
        // Key repeats are left out, so holding F10 toggles once instead of flickering.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F10 && !event.key.repeat) {
            shown_ = !shown_;
            if (shown_) Engine::Log::Info("Tool menu opened");
            return true;
        }
        if (!shown_) return false;
        ImGui_ImplSDL2_ProcessEvent(&event);
        const ImGuiIO& io = ImGui::GetIO();
        const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                           event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
        const bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
        // ImGui updates these flags in NewFrame, so the answer reflects the last drawn frame: a
        // click over the menu is claimed, one beside it is not.
        return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
    }

    void Draw() override {
        if (!shown_) return;
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(320, 420), ImGuiCond_FirstUseEver);
        // Begin returns false while the window is collapsed, yet End must still follow. The close
        // button clears shown_, so the next Draw returns early.
        if (ImGui::Begin("Tools", &shown_)) DrawTools();
        ImGui::End();
        ImGui::Render();
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    }

    void Close() override {
        if (!open_) return;
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        open_ = false;
    }

private:
    static void DrawTools() {
        // Looked up afresh for each drawn frame, so no registry pointer is kept across a scene
        // change.
        MasterTool* registry = Engine::Object::FindObjectOfType<MasterTool>(true);
        if (!registry) {
            ImGui::TextUnformatted("No tool registry in the scenes");
            return;
        }
        for (MasterTool::IToolable* tool : registry->Tools()) {
            const std::string label = tool->Label();
            ImGui::PushID(tool);
            if (ImGui::CollapsingHeader(label.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                const auto groups = registry->GetGroups(tool);
                // Without groups this loops over an empty temporary vector, which the range-for
                // keeps alive.
                for (const MasterTool::Group& group : groups.value_or(std::vector<MasterTool::Group>{})) {
                    if (!group.name.empty()) ImGui::TextDisabled("%s", group.name.c_str());
                    for (const MasterTool::ToolMethod& method : group.methods) {
                        const std::string text = method.Label();
                        ImGui::PushID(method.method);
                        if (ImGui::Button(text.c_str())) Invoke(method, tool);
                        ImGui::PopID();
                    }
                }
            }
            ImGui::PopID();
        }
    }

    static void Invoke(const MasterTool::ToolMethod& method, MasterTool::IToolable* tool) {
        // An exception escaping from here would skip the callers' PopID, End and Render, leaving
        // ImGui's stacks unbalanced.
        try {
            method.Invoke(tool);
        } catch (const std::exception& e) {
            Engine::Log::Error("Tool " + method.Label() + ": " + e.what());
        }
    }

    bool open_ = false;
    bool shown_ = false;
};

}  // namespace

void Install() { Engine::Desktop::SetWindowOverlay(std::make_unique<Menu>()); }

}  // namespace DevToolMenu
