#pragma once
// GeoLocator: the device's country and city, asked once of an IP-geolocation service and kept in
// the preferences "_geo_country_" and "_geo_city_".
//
// The service is off unless configured: ServiceEndpoint() is "geoEndpoint" of "sdk.json" in the
// document folder, empty when the file or the key is missing, so that by default nothing is sent
// to a third party. Only http and https addresses are asked, without redirects.
//
// Request(onComplete): with a country stored, onComplete runs at once; otherwise a routine on
// Executor::Instance() logs "Requesting..." (tag "GeoLocator"), then:
// - without an endpoint (the shipped setting): the info line "Request skipped: no geolocation
//   service is configured", as nothing was asked;
// - on a network error or an HTTP error status: the error "Request Error: {0}" with the reason;
// - otherwise the body is read as a Location (untrusted: a body that is not a JSON object, or a
//   field that is not a string, reads as empty; every field is cut to 100 characters and loses
//   its control characters), "Current Location: {0}" is logged with those cleaned texts, the
//   country code is stored only when it is two ASCII letters and the city is stored.
// In every case onComplete runs at the end. Nothing is stored on failure, so the next start asks
// again; a stored country stops further requests. The request ends by its time-outs (5 s to
// connect, 10 s in all). Main thread only.
#include <functional>
#include <string>

#include "platform/net/HttpRequest.h"

class GeoLocator {
public:
    GeoLocator() = delete;

    static constexpr std::string_view CountryKey = "_geo_country_";
    static constexpr std::string_view CityKey = "_geo_city_";
    static constexpr std::size_t MaxFieldLength = 100;

    struct Location {
        std::string geoplugin_request;
        std::string geoplugin_city;
        std::string geoplugin_region;
        std::string geoplugin_regionCode;
        std::string geoplugin_regionName;
        std::string geoplugin_areaCode;
        std::string geoplugin_countryCode;
        std::string geoplugin_countryName;

        bool IsCa() const { return geoplugin_countryCode == "US" && geoplugin_regionCode == "CA"; }
        std::string ToString() const;
        // The cleaned record of an answer body.
        static Location FromJson(const std::string& body);
    };

    static std::string ServiceEndpoint();
    static std::string Country();
    static void SetCountry(const std::string& country);
    static std::string City();
    static void SetCity(const std::string& city);
    static bool IsIsrael();

    static void Request(std::function<void()> onComplete = {});

    // Shorter time-outs for tests of a server that never answers.
    static void SetRequestOptionsForTests(Engine::Net::HttpOptions options);
    static Engine::Net::HttpOptions RequestOptions();
};
