#pragma once
// Flickr: the fake advert's random picture, downloaded from a picture service.
//
// The service's address is a developer setting (SetServiceAddress, from the developer build's
// --picture-service option), empty by default: then Download only logs the info line
// "Flickr: no picture service set" and nothing leaves the machine. Otherwise a routine on the
// Executor sends one GET to address + "/720/1080?random" (the tags do not enter the request) and
// polls it each frame. A network error or an error status logs the error "Error download {0}"
// with the error text and keeps the previous picture; a picture is written to "Flickr-Image" in
// the temporary folder, logged "Save image to {0}", its path kept in the preference
// "Flickr-Recent", and it becomes Current.
// Current(): the picture in memory; else, when "Flickr-Recent" is set, the picture of the fixed
// temporary file (never another path the preference may name), then kept; else none.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Texture.h"
#include "platform/runtime/GlobalState.h"
#include "platform/time/Routine.h"

class Flickr {
public:
    Flickr() = delete;

    static void SetServiceAddress(std::string address) { serviceAddress = std::move(address); }
    static const std::string& ServiceAddress() { return serviceAddress; }

    static std::shared_ptr<Engine::Texture2D> Current();
    static std::filesystem::path LastDownloadFile();
    // The routine's handle; an inactive handle when nothing was started.
    static Engine::RoutineHandle Download(const std::string& tags);

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static Engine::Routine DownloadRoutine(std::string url);

    static inline std::string serviceAddress;
    static inline std::shared_ptr<Engine::Texture2D> current;
};
