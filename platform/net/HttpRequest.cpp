/*
 * Runs one HTTP GET per object on its own thread with libcurl. Get starts the worker, Run performs
 * the transfer, and Finish stores the outcome under the mutex before it raises the done flag. A
 * transport failure is reported with status 0 and networkError, while an HTTP error keeps its
 * status and body. Destroying the object aborts the transfer and waits for the worker.
 */
#include "platform/net/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

namespace Engine::Net {

namespace {

// libcurl's global set-up is not thread-safe: it runs once, before the first worker starts.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lives on Run's stack and is handed to both callbacks; abort points at the request's own flag.
struct Transfer {
    std::string body;
    std::size_t cap = 0;
    bool overflow = false;
    const std::atomic<bool>* abort = nullptr;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Needed besides the size option because a server need not announce a length. With a cap of
    // 100 and 90 bytes held, a chunk of 20 is refused whole.
    if (transfer->body.size() + bytes > transfer->cap) {
        transfer->overflow = true;
        return 0;  // anything short of `bytes` ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// A non-zero result makes libcurl give up with CURLE_ABORTED_BY_CALLBACK. Relaxed order is enough,
// since the flag guards no other data.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    return transfer->abort->load(std::memory_order_relaxed) ? 1 : 0;
}

// At least 1, because libcurl reads 0 as its default or as no limit: 0.25 gives 250 and 0 gives 1.
long Milliseconds(double seconds) { return static_cast<long>(std::max(1.0, seconds * 1000.0)); }

}  // namespace

// Compares the scheme without regard to case and wants at least one character after it, so a bare
// scheme fails.
bool HttpRequest::IsSupportedAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool http = head.rfind("http://", 0) == 0 && url.size() > 7;
    const bool https = head.rfind("https://", 0) == 0 && url.size() > 8;
    return http || https;
}

// The result is never null: an unsupported address yields a request already finished with an
// error, and no thread is started.
std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, HttpOptions options) {
    std::unique_ptr<HttpRequest> request(new HttpRequest(std::move(url), options));
    if (!IsSupportedAddress(request->url_)) {
        request->Finish(0, "unsupported address", {}, true);
        return request;
    }
    GlobalInit();
    // The raw pointer stays good because the destructor joins the worker before the object goes
    // away.
    request->worker_ = std::thread([raw = request.get()] { raw->Run(); });
    return request;
}

HttpRequest::HttpRequest(std::string url, HttpOptions options) : url_(std::move(url)), options_(options) {}

HttpRequest::~HttpRequest() {
    // Raised before the join, which otherwise could last until the time-out. No worker exists for
    // a refused address, hence the joinable test.
    abort_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) worker_.join();
}

void HttpRequest::Run() {
    CURL* curl = curl_easy_init();
    if (!curl) {
        Finish(0, "cannot start a transfer", {}, true);
        return;
    }
    Transfer transfer;
    transfer.cap = options_.maxBodyBytes;
    transfer.abort = &abort_;
    // Zeroed so that an empty first character shows that libcurl left no message.
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A redirect is returned as it is, and with a status below 400 it counts as succeeded.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options_.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(options_.totalTimeout));
    // Signals would reach the whole process; the time-outs work without them.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls the progress function only when this is switched off; without it an abort
    // would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // libcurl treats an answer such as 404 as a completed transfer, so it arrives here with its
    // body and the error text "HTTP 404".
    if (code == CURLE_OK) {
        Finish(status, status >= 400 ? "HTTP " + std::to_string(status) : std::string(), std::move(transfer.body),
               false);
        return;
    }
    std::string reason;
    // Checked first because a refusal by OnData reaches us only as a general write error.
    if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        reason = "response body over " + std::to_string(options_.maxBodyBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        reason = "aborted";
    } else {
        reason = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    Finish(0, std::move(reason), {}, true);
}

void HttpRequest::Finish(long status, std::string error, std::string body, bool networkError) {
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        error_ = std::move(error);
        body_ = std::move(body);
        networkError_ = networkError;
    }
    // Stored after the fields with release order, so a reader that sees the flag with acquire
    // order also sees the finished result.
    done_.store(true, std::memory_order_release);
}

bool HttpRequest::isNetworkError() const {
    std::lock_guard lock(mutex_);
    return networkError_;
}

bool HttpRequest::isHttpError() const {
    std::lock_guard lock(mutex_);
    return !networkError_ && status_ >= 400;
}

bool HttpRequest::succeeded() const {
    // Until the request is done the fields hold no outcome, and a status still below 400 could
    // pass for success.
    if (!isDone()) return false;
    std::lock_guard lock(mutex_);
    return !networkError_ && status_ < 400;
}

long HttpRequest::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string HttpRequest::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

// Returns a copy made under the lock, so the caller holds no reference into state shared with the
// worker.
std::string HttpRequest::body() const {
    std::lock_guard lock(mutex_);
    return body_;
}

}  // namespace Engine::Net
