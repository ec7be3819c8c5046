#pragma once
// Engine::Sdk::AlertAnswerPolicy: answers the native plugin's alert by itself where nobody can
// press its buttons (the headless game): an alert still open one frame after it was first seen
// open is answered with the installed button, as a player pressing it at once would.
// Without it (the plugin's default, which tests keep) an alert stays open until
// NativePlugin::AnswerAlert is called. The policy is checked after every frame's late update and
// is removed by Remove() and by the engine's ResetForTests. Main thread only.
namespace Engine::Sdk {

class AlertAnswerPolicy {
public:
    AlertAnswerPolicy() = delete;

    static void Install(int button = 0);
    static void Remove();
    static bool Installed();
};

}  // namespace Engine::Sdk
