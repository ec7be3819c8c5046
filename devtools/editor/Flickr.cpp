/*
 * Fetches a picture over HTTP and keeps it both in memory and in one temporary file. The download
 * routine checks the request, decodes the body, writes the file, records the preference and
 * replaces the picture in memory, in that order, and leaves at the first failure. Current reads
 * the same file back when memory is empty, for example after a restart.
 */
#include "devtools/editor/Flickr.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "devtools/DevPaths.h"
#include "foundation/logging/Logger.h"
#include "platform/net/HttpRequest.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/executors/Executor.h"

namespace {

constexpr const char* kRecentKey = "Flickr-Recent";

// A polled wait on the request: no capturing lambda inside the co_await.
class RequestDone : public Engine::CustomYieldInstruction {
public:
    explicit RequestDone(const Engine::Net::HttpRequest& request) : request_(request) {}
    bool keepWaiting() override { return !request_.isDone(); }

private:
    // Just a reference, so the request must outlive the wait. In DownloadRoutine both are locals
    // of the same coroutine, with the request declared first.
    const Engine::Net::HttpRequest& request_;
};

// Gives null when the bytes are not a picture, which both callers pass on or check.
std::shared_ptr<Engine::Texture2D> Decode(const std::string& bytes) {
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!texture->LoadImage(std::span<const std::uint8_t>(data, bytes.size()))) return nullptr;
    return texture;
}

}  // namespace

std::filesystem::path Flickr::LastDownloadFile() { return DevPaths::TemporaryFolder() / "Flickr-Image"; }

std::shared_ptr<Engine::Texture2D> Flickr::Current() {
    if (current) return current;
    // The preference serves as a flag that a download was completed; its text is not used as a
    // path.
    if (Engine::PlayerPrefs::GetString(kRecentKey).empty()) return nullptr;
    std::ifstream file(LastDownloadFile(), std::ios::binary);
    if (!file) return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A failed decode leaves this null, so the next call tries the file again.
    current = Decode(bytes);
    return current;
}

Engine::RoutineHandle Flickr::Download(const std::string&) {
    if (serviceAddress.empty()) {
        Engine::Log::Info("Flickr: no picture service set");
        return {};
    }
    Executor* executor = Executor::Instance();
    if (!executor) {
        Engine::Log::Error("Flickr: No Executor Instance");
        return {};
    }
    return executor->StartCoroutine(DownloadRoutine(serviceAddress + "/720/1080?random"));
}

// Takes the address by value so that the coroutine owns it across its waits.
Engine::Routine Flickr::DownloadRoutine(std::string url) {
    Engine::Net::HttpOptions options;
    // Limits the body to 16 MiB, 16,777,216 bytes, since it is held in memory whole.
    options.maxBodyBytes = 16 * 1024 * 1024;
    std::unique_ptr<Engine::Net::HttpRequest> request = Engine::Net::HttpRequest::Get(url, options);
    RequestDone done(*request);
    co_await done;
    if (!request->succeeded()) {
        Logger::Error<Flickr>("Error download {0}", request->error());
        co_return;
    }
    const std::string body = request->body();
    // Decoded before the file is opened, so a body that is no picture leaves the previous file
    // intact.
    std::shared_ptr<Engine::Texture2D> picture = Decode(body);
    if (!picture) {
        Logger::Error<Flickr>("Error download {0}", "not a picture");
        co_return;
    }
    const std::filesystem::path path = LastDownloadFile();
    {
        // The inner block closes the file before its path is recorded.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(body.data(), static_cast<std::streamsize>(body.size()));
        if (!file) {
            Logger::Error<Flickr>("Error download {0}", "cannot write " + path.string());
            co_return;
        }
    }
    Logger::Log<Flickr>("Save image to {0}", path.string());
    Engine::PlayerPrefs::SetString(kRecentKey, path.string());
    current = std::move(picture);
}

// The file and the preference survive this reset, so Current can still load the last picture.
const Engine::StaticState Flickr::staticState{"Flickr", [] {
    serviceAddress.clear();
    current.reset();
}};
