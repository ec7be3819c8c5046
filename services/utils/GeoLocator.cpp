/*
 * Looks up the device's location over HTTP and keeps the result in the preferences, which double
 * as the "already asked" marker. Request checks the stored country first and otherwise starts a
 * coroutine that reads the endpoint, waits for the answer, parses it and stores country and city.
 * The answer passes through Location::FromJson, which cleans each field, before anything is logged
 * or stored. Failures end in a log line, and the caller's callback still runs.
 */
#include "services/utils/GeoLocator.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "foundation/logging/Logger.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Routine.h"
#include "services/executors/Executor.h"

namespace {

constexpr std::string_view kTag = "GeoLocator";
// Unset in normal running, where RequestOptions falls back to default options.
std::optional<Engine::Net::HttpOptions> testOptions;

// At most MaxFieldLength code points, without control characters (C0, DEL, C1). The parser has
// already refused invalid UTF-8.
std::string Clean(const std::string& text) {
    // Works on whole code points, so the cut never splits a UTF-8 sequence. Removed characters do
    // not count towards the limit: "A\tB" becomes "AB" and uses two of the 100.
    std::string cleaned;
    std::size_t codePoints = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // C1 controls are U+0080 to U+009F, encoded as 0xC2 followed by 0x80 to 0x9F. From 0xA0
        // on, the same lead byte starts printable characters, which stay.
        const bool c1 = lead == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (lead < 0x20 || lead == 0x7F || c1) {
            i += c1 ? 2 : 1;
            continue;
        }
        // Tested before appending, so exactly 100 code points are kept and the 101st ends the
        // loop.
        if (codePoints == GeoLocator::MaxFieldLength) break;
        cleaned.append(text, i, length);
        ++codePoints;
        i += length;
    }
    return cleaned;
}

std::string Field(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    // The type test must come before get, which throws on a number or null; such a field reads as
    // empty without spoiling the others.
    if (found == object.end() || !found->is_string()) return {};
    return Clean(found->get<std::string>());
}

bool IsCountryCode(const std::string& code) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

// The callback is taken by value because the coroutine outlives the call to Request; a reference
// could dangle after the first wait.
Engine::Routine RequestRoutine(std::function<void()> onComplete) {
    Logger::Log(kTag, "Requesting...");
    const std::string endpoint = GeoLocator::ServiceEndpoint();
    if (endpoint.empty()) {
        // Off is this platform's default, not a failed request: no error line on every start.
        Logger::Log(kTag, "Request skipped: no geolocation service is configured (\"geoEndpoint\" in sdk.json)");
    } else {
        // The request lives in the coroutine frame, so the raw pointer held by the wait below
        // stays valid until it is done.
        const std::unique_ptr<Engine::Net::HttpRequest> request =
            Engine::Net::HttpRequest::Get(endpoint, GeoLocator::RequestOptions());
        // A named wait: g++ 12 mishandles temporaries that hold captures across a co_await.
        Engine::WaitUntil done([raw = request.get()] { return raw->isDone(); });
        co_await done;
        if (!request->succeeded()) {
            Logger::Error(kTag, "Request Error: {0}", request->error());
        } else {
            // An exception from parsing, logging or storing is caught here, since leaving the
            // routine would skip onComplete.
            try {
                        const GeoLocator::Location location = GeoLocator::Location::FromJson(request->body());
                Logger::Log(kTag, "Current Location: {0}", location.ToString());
                // A rejected country code arrives as an empty string. Request takes an empty
                // country as none stored, so the next call asks again, even though the city may
                // have been saved.
                GeoLocator::SetCountry(location.geoplugin_countryCode);
                GeoLocator::SetCity(location.geoplugin_city);
            } catch (const std::exception& e) {
                Logger::Error(kTag, "{0}", std::string(e.what()));
            }
        }
    }
    if (onComplete) onComplete();
}

}  // namespace

std::string GeoLocator::Location::ToString() const {
    return "[City=" + geoplugin_city + ", Region=" + geoplugin_regionCode + ", Country=" + geoplugin_countryCode +
           ", Area=" + geoplugin_areaCode + "]";
}

GeoLocator::Location GeoLocator::Location::FromJson(const std::string& body) {
    Location location;
    // With exceptions turned off, malformed JSON or invalid UTF-8 yields a discarded value instead
    // of a throw.
    const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return location;
    location.geoplugin_request = Field(parsed, "geoplugin_request");
    location.geoplugin_city = Field(parsed, "geoplugin_city");
    location.geoplugin_region = Field(parsed, "geoplugin_region");
    location.geoplugin_regionCode = Field(parsed, "geoplugin_regionCode");
    location.geoplugin_regionName = Field(parsed, "geoplugin_regionName");
    location.geoplugin_areaCode = Field(parsed, "geoplugin_areaCode");
    location.geoplugin_countryCode = Field(parsed, "geoplugin_countryCode");
    location.geoplugin_countryName = Field(parsed, "geoplugin_countryName");
    // Checked after cleaning, so the code is judged in the form that would be stored: "IL" passes,
    // "ISR" or "I1" becomes empty.
    if (!IsCountryCode(location.geoplugin_countryCode)) location.geoplugin_countryCode.clear();
    return location;
}

// Each failure on the way, from a missing folder to a value of the wrong type, gives the same
// empty string, which RequestRoutine reads as switched off.
std::string GeoLocator::ServiceEndpoint() {
    const auto file = Engine::DocumentFolder::FilePath("sdk.json");
    if (!file) return {};
    const std::optional<std::string> text = Engine::AtomicFile::ReadAll(*file);
    if (!text) return {};
    const nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) return {};
    const auto found = settings.find("geoEndpoint");
    if (found == settings.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

std::string GeoLocator::Country() { return Engine::PlayerPrefs::GetString(CountryKey); }
void GeoLocator::SetCountry(const std::string& country) { Engine::PlayerPrefs::SetString(CountryKey, country); }
std::string GeoLocator::City() { return Engine::PlayerPrefs::GetString(CityKey); }
void GeoLocator::SetCity(const std::string& city) { Engine::PlayerPrefs::SetString(CityKey, city); }

// Stored codes may be lower case, as IsCountryCode accepts both, so "il" is raised to "IL" before
// comparing.
bool GeoLocator::IsIsrael() {
    std::string country = Country();
    for (char& c : country) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return country == "IL";
}

void GeoLocator::Request(std::function<void()> onComplete) {
    if (!Country().empty()) {
        // Here the callback runs before Request returns; on the other path it runs from the
        // routine.
        if (onComplete) onComplete();
        return;
    }
    Executor* executor = Executor::Instance();
    // Thrown before the routine is created, so onComplete does not run in this case.
    if (!executor) throw std::logic_error("GeoLocator requests run on the executor, and there is none");
    executor->StartCoroutine(RequestRoutine(std::move(onComplete)));
}

void GeoLocator::SetRequestOptionsForTests(Engine::Net::HttpOptions options) { testOptions = options; }

Engine::Net::HttpOptions GeoLocator::RequestOptions() { return testOptions.value_or(Engine::Net::HttpOptions{}); }
