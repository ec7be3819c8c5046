/*
 * Runs geolocation requests against small local servers and checks what is stored, logged and
 * asked. Configure writes the server's address to sdk.json, RequestAndWait starts a request and
 * steps frames until its callback has run, and the getters of GeoLocator show what was kept. A
 * stored country stops further requests, so cases that share a test must clear the preferences
 * before they ask again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/storage/PlayerPrefs.h"
#include "services/executors/Executor.h"
#include "services/utils/GeoLocator.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HttpTestServer.h"

namespace {

using Engine::LogLevel;
using TestSupport::HttpReply;

class GeoLocatorTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        MakeObjectWith<Executor>("Executors");
        // The request options are set through a static call, so the defaults are put back here;
        // otherwise the 0.3 s limit of the time-out test could reach a later test.
        GeoLocator::SetRequestOptionsForTests(Engine::Net::HttpOptions{});
    }
    void Configure(const std::string& endpoint) {
        // The endpoint goes into the JSON text unescaped, so it must not contain quotes or
        // backslashes. The temporary stream closes at the end of the statement, so the file is
        // complete before a request reads it.
        std::ofstream(Documents() / "sdk.json") << R"({"fill": 1.0, "geoEndpoint": ")" << endpoint << R"("})";
    }
    // Steps frames until the request has completed (bounded by real time).
    bool RequestAndWait() {
        bool done = false;
        GeoLocator::Request([&] { done = true; });
        // Step lets the engine take up the answer, while the sleep gives the server real time to
        // send it. 3000 rounds of 2 ms bound the wait at a little over 6 s.
        for (int i = 0; i < 3000 && !done; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done;
    }
};

TEST_F(GeoLocatorTest, AnswersOfALocalServiceAreCleanedBeforeTheyAreStored) {
    struct Case {
        const char* what;
        HttpReply reply;
        const char* country;
        const char* city;
        const char* line;  // the expected log line (info unless error is set)
        bool error;
    };
    const std::string longCity(150, 'c');
    // Fields are judged one by one: a number as country is dropped while the city beside it is
    // kept. A malformed body is not an error and logs an empty location; a bad HTTP status and an
    // oversize body are. The oversize body is 71680 spaces followed by valid JSON, so its length
    // alone must refuse it.
    const Case cases[] = {
        {"success", {200, R"({"geoplugin_city":"Paris","geoplugin_regionCode":"IDF","geoplugin_countryCode":"FR","geoplugin_areaCode":"0"})"},
         "FR", "Paris", "[GeoLocator] Current Location: [City=Paris, Region=IDF, Country=FR, Area=0]", false},
        {"no country code", {200, R"({"geoplugin_city":"Nowhere"})"}, "", "Nowhere",
         "[GeoLocator] Current Location: [City=Nowhere, Region=, Country=, Area=]", false},
        {"HTTP 500", {500, "oops"}, "", "", "[GeoLocator] Request Error: HTTP 500", true},
        {"malformed", {200, "{\"geoplugin_countryCode\": "}, "", "",
         "[GeoLocator] Current Location: [City=, Region=, Country=, Area=]", false},
        {"not an object", {200, R"(["FR"])"}, "", "", "Current Location: [City=, Region=, Country=, Area=]", false},
        {"a number for the country", {200, R"({"geoplugin_countryCode":42,"geoplugin_city":"X"})"}, "", "X",
         "Current Location: [City=X, Region=, Country=, Area=]", false},
        {"not two letters", {200, R"({"geoplugin_countryCode":"F1"})"}, "", "", "Country=,", false},
        {"control characters and a long city",
         {200, "{\"geoplugin_countryCode\":\"de\",\"geoplugin_city\":\"Ber\\nlin\\u0007" + longCity + "\"}"}, "de",
         nullptr, "[City=Berlin", false},
        {"oversize body", {200, std::string(70 * 1024, ' ') + "{}"}, "", "",
         "[GeoLocator] Request Error: response body over 65536 bytes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the "FR" of the first case would stay stored and the next case would send
        // no request.
        Engine::PlayerPrefs::DeleteAll();
        Logs().Clear();
        TestSupport::HttpTestServer server([&](const std::string&) { return c.reply; });
        Configure(server.Url("/json.gp"));
        ASSERT_TRUE(RequestAndWait());
        EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[GeoLocator] Requesting..."));
        EXPECT_TRUE(Logs().Contains(c.error ? LogLevel::Error : LogLevel::Info, c.line));
        EXPECT_EQ(GeoLocator::Country(), c.country);
        if (c.city) {
            EXPECT_EQ(GeoLocator::City(), c.city);
        } else {
            // Newline and bell are removed and the rest is cut to 100 characters: the 6 of
            // "Berlin" and 94 of the 150 letters after it.
            EXPECT_EQ(GeoLocator::City(), "Berlin" + std::string(94, 'c'));
        }
        // The server is new in this round, so the count covers this case alone; a failed request
        // is not repeated.
        EXPECT_EQ(server.Requests(), 1);
    }
}

TEST_F(GeoLocatorTest, AStoredCountryStopsFurtherRequestsAndDecidesIsrael) {
    // The code is in lower case here and stays so when stored, yet it still has to count as
    // Israel.
    TestSupport::HttpTestServer server([](const std::string&) { return HttpReply{200, R"({"geoplugin_countryCode":"il"})"}; });
    Configure(server.Url("/"));
    ASSERT_TRUE(RequestAndWait());
    EXPECT_EQ(GeoLocator::Country(), "il");
    EXPECT_TRUE(GeoLocator::IsIsrael());

    bool called = false;
    GeoLocator::Request([&] { called = true; });
    EXPECT_TRUE(called);  // at once, without asking
    // A few more frames give a request that was started by mistake the chance to reach the server
    // before the count is read.
    RunFrames(3);
    EXPECT_EQ(server.Requests(), 1);

    GeoLocator::SetCountry("");
    EXPECT_FALSE(GeoLocator::IsIsrael());
    GeoLocator::SetCountry("FR");
    EXPECT_FALSE(GeoLocator::IsIsrael());
}

TEST_F(GeoLocatorTest, WithoutAnEndpointNothingIsAskedOrStored) {
    // The callback runs even when no request is sent, so callers can wait for it without checking
    // the configuration first.
    ASSERT_TRUE(RequestAndWait());
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[GeoLocator] Request skipped: no geolocation service is configured"));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u) << "off is the default, not a failure";
    EXPECT_EQ(GeoLocator::Country(), "");
    // A file without the key and one that does not parse both count as no endpoint, just like the
    // missing file above.
    std::ofstream(Documents() / "sdk.json") << R"({"fill": 1.0})";
    EXPECT_EQ(GeoLocator::ServiceEndpoint(), "");
    std::ofstream(Documents() / "sdk.json") << "not json";
    EXPECT_EQ(GeoLocator::ServiceEndpoint(), "");
}

TEST_F(GeoLocatorTest, AServiceThatNeverAnswersEndsByTheTimeOut) {
    TestSupport::SilentServer silent;
    Configure(silent.Url("/"));
    Engine::Net::HttpOptions options;
    // 0.3 s is far below the 6 s that RequestAndWait allows, so the time-out ends the request and
    // its callback still runs.
    options.totalTimeout = 0.3;
    GeoLocator::SetRequestOptionsForTests(options);
    ASSERT_TRUE(RequestAndWait());
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[GeoLocator] Request Error: "));
    EXPECT_EQ(GeoLocator::Country(), "");
}

TEST(GeoLocation, RecordText) {
    GeoLocator::Location location;
    location.geoplugin_countryCode = "US";
    location.geoplugin_regionCode = "CA";
    location.geoplugin_city = "LA";
    location.geoplugin_areaCode = "213";
    EXPECT_TRUE(location.IsCa());
    EXPECT_EQ(location.ToString(), "[City=LA, Region=CA, Country=US, Area=213]");
    // The region is still "CA", so IsCa depends on the country too: the region California passes,
    // the country code CA does not.
    location.geoplugin_countryCode = "CA";
    EXPECT_FALSE(location.IsCa());
}

}  // namespace
