/*
 * Provides two loopback servers for network tests. HttpTestServer runs an httplib server on a
 * thread of its own, and its constructor returns only once that loop is running, so a test can
 * send requests at once. SilentServer needs no thread: it holds a listening socket and never calls
 * accept.
 */
#include "tests/support/HttpTestServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace TestSupport {

// Defined here so that the header does not need httplib.
struct HttpTestServer::Impl {
    httplib::Server server;
};

HttpTestServer::HttpTestServer(Handler handler) : impl_(std::make_unique<Impl>()) {
    // Runs on the server's threads, so a handler that shares data with the test must synchronise
    // it. The request is counted before the handler is called.
    impl_->server.Get(".*", [this, handler](const httplib::Request& request, httplib::Response& response) {
        ++requests_;
        HttpReply reply = handler ? handler(request.path) : HttpReply{};
        response.status = reply.status;
        if (!reply.location.empty()) response.set_header("Location", reply.location);
        response.set_content(reply.body, reply.contentType.c_str());
    });
    // Binding before the thread starts makes the port known to Url and lets a failure throw while
    // there is no thread to join.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop before the loop runs would be ignored and leave the loop running for ever.
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpTestServer::~HttpTestServer() {
    // The thread leaves its listen loop only after a stop, so joining first would hang.
    impl_->server.stop();
    if (thread_.joinable()) thread_.join();
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

SilentServer::SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("silent server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below reads the choice back.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd_);
        // The destructor does not run when a constructor throws, hence the close just before.
        throw std::runtime_error("silent server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
    if (fd_ >= 0) ::close(fd_);
}

std::string SilentServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace TestSupport
