/*
 * Lets a test compare the order of engine callbacks with a list of strings. Probes, and test code
 * that pushes lines itself, append to one process-wide list, so lines from different objects stand
 * in the order they happened. A test empties the list before the part it measures and takes it
 * afterwards.
 */
#pragma once
// A behaviour that writes every callback it gets into a shared journal as "label.Callback".
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace CoreTests {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The journal since the last call, emptied.
inline std::vector<std::string> TakeJournal() {
    // A moved-from vector is valid but its content is unspecified, so the clear below is what
    // guarantees an empty journal.
    std::vector<std::string> taken = std::move(Journal());
    Journal().clear();
    return taken;
}

class Probe : public Engine::Behaviour {
public:
    Probe() = default;
    explicit Probe(std::string label) : label_(std::move(label)) {}

    std::string label_;
    bool logUpdates = true;

protected:
    // Without a label the line starts with name(), so probes can be told apart by their objects.
    void Note(const char* callback) const { Journal().push_back((label_.empty() ? name() : label_) + "." + callback); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (logUpdates) Note("FixedUpdate");
    }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

}  // namespace CoreTests
