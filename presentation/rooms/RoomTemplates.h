#pragma once
// RoomTemplates: the room templates (environments, generator visuals, living environments) by the
// names the RoomResources assets use for them.
//
// Data assets only name their templates; the scene builders make the templates (inactive
// holders with the template objects below) and register each under its name. Registering a name
// again replaces the template, so a richer builder can take over a placeholder's entry. Find
// answers null for a name never registered or a template that has been destroyed. The registry
// is process-wide and forgotten at an engine reset.
#include <string>

#include "platform/core/SceneObject.h"

class RoomTemplates {
public:
    RoomTemplates() = delete;

    static void Register(const std::string& name, Engine::SceneObject* templateObject);
    static Engine::SceneObject* Find(const std::string& name);
    template <class T>
    static T* FindComponent(const std::string& name) {
        Engine::SceneObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    static void Clear();
};
