#pragma once
// Engine::Net::HttpRequest: one HTTP GET, carried out by a worker thread and polled by its owner
// once per frame (isDone, then status, error and body), the way a web request of a game engine is
// awaited by a timed routine.
//
// Limits, so that a request can neither hang a caller nor be led elsewhere:
// - only "http://" and "https://" addresses (scheme in any case); anything else ends at once with
//   the error "unsupported address" and reaches no network;
// - no redirects: a 3xx answer is the result as it stands;
// - TLS peers are verified (certificate chain and host name);
// - connecting may take options.connectTimeout seconds (5 by default) and the whole exchange
//   options.totalTimeout seconds (10 by default); past that the request ends with a network error;
// - the body is capped at options.maxBodyBytes (64 KiB by default): a longer answer ends with
//   the error "response body over <n> bytes" and no body.
//
// Results: isNetworkError() when no complete answer arrived (address refused, connection, TLS,
// time-out, oversize body; error() holds the reason); otherwise status() is the HTTP status,
// isHttpError() is true for a status of 400 or more (error() then reads "HTTP <status>"), and
// body() holds the answer. succeeded() is done without either error.
//
// The owner keeps the object alive while it wants the answer; destroying it aborts the worker and
// waits for it (at most until the transfer notices, a fraction of a second). Every member may be
// called from any thread; the results are stable once isDone() has been seen true.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Engine::Net {

struct HttpOptions {
    double connectTimeout = 5.0;
    double totalTimeout = 10.0;
    std::size_t maxBodyBytes = 64 * 1024;
};

class HttpRequest {
public:
    // Starts the request at once on its own worker.
    static std::unique_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    bool isNetworkError() const;
    bool isHttpError() const;
    bool succeeded() const;
    // 0 until done, and when no answer arrived.
    long status() const;
    std::string error() const;
    std::string body() const;

    // Whether the address names a scheme this client speaks.
    static bool IsSupportedAddress(const std::string& url);

private:
    HttpRequest(std::string url, HttpOptions options);
    void Run();
    void Finish(long status, std::string error, std::string body, bool networkError);

    std::string url_;
    HttpOptions options_;
    mutable std::mutex mutex_;
    long status_ = 0;
    bool networkError_ = false;
    std::string error_;
    std::string body_;
    std::atomic<bool> done_{false};
    std::atomic<bool> abort_{false};
    std::thread worker_;
};

}  // namespace Engine::Net
