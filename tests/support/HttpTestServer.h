#pragma once
// HTTP servers on 127.0.0.1 for tests of network code, on a port the system picks.
//
// HttpTestServer answers every GET with the reply its handler gives for the request's path (200 and
// an empty body without a handler) and counts the requests it saw. SilentServer accepts
// connections (the system's listen queue does) and never answers, for time-out tests. Both stop
// when destroyed.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace TestSupport {

struct HttpReply {
    HttpReply(int status = 200, std::string body = {}, std::string contentType = "application/json",
              std::string location = {})
        : status(status), body(std::move(body)), contentType(std::move(contentType)), location(std::move(location)) {}

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::string location;  // a Location header when not empty
};

class HttpTestServer {
public:
    using Handler = std::function<HttpReply(const std::string& path)>;

    explicit HttpTestServer(Handler handler = {});
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path = "/") const;
    int Requests() const { return requests_.load(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::thread thread_;
};

class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const;

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace TestSupport
