/*
 * Performs one HTTP exchange on a leased curl handle. The request is checked and turned into curl
 * options, and curl then calls back with header lines, body chunks and progress, all gathered in
 * one Transfer on the caller's stack. A callback that wants to end the transfer sets a flag there
 * and returns a value that curl takes as an abort; the flag is read afterwards to pick the error
 * text. Transfers share no state except the pool.
 */
#include "net/live_agent.h"

#include "base/http_text.h"
#include "net/read_stall.h"
#include "net/reply_headers.h"
#include "net/request_headers.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace cv {

namespace {

// What the callbacks of one transfer fill in.
struct Transfer {
    CURL* handle;
    ReadStall stall;
    ReplyHeaders headers;
    std::string body;
    bool too_large = false;
    bool stalled = false;
};

// curl treats any return value other than the chunk's length as a write error, which is how an
// oversized body ends the transfer.
size_t take_body(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    size_t length = size * count;
    if (transfer.body.empty()) {
        curl_off_t announced = -1;
        curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        // The announced length is merely a hint for the first allocation: it is -1 when unknown,
        // and for a gzip body it counts compressed bytes. The comparison keeps a huge announcement
        // from reserving memory.
        if (announced > 0 && static_cast<size_t>(announced) <= live_body_limit)
            transfer.body.reserve(static_cast<size_t>(announced));
    }
    if (!append_within_body_limit(transfer.body, std::string_view(data, length))) {
        transfer.too_large = true;
        return 0;
    }
    return length;
}

size_t take_header_line(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    transfer.headers.take_line(std::string_view(data, size * count));
    return size * count;
}

// curl also calls this while nothing moves, roughly once a second, so a stall can be noticed
// slightly after its limit. A nonzero return aborts the transfer.
int watch_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto& transfer = *static_cast<Transfer*>(user);
    transfer.stalled = transfer.stall.stalled(std::chrono::steady_clock::now(), received, sent);
    return transfer.stalled ? 1 : 0;
}

// Joins curl's general text for the code with the detail it wrote for this transfer, if there is
// one.
std::string failure_text(CURLcode code, const char* error_buffer)
{
    std::string text = curl_easy_strerror(code);
    std::string_view detail = error_buffer;
    while (detail.ends_with('\n'))
        detail.remove_suffix(1);
    if (!detail.empty())
        text += ": " + std::string(detail);
    return text;
}

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

Result<HeaderList> to_curl_list(const std::vector<std::string>& lines)
{
    HeaderList list(nullptr, &curl_slist_free_all);
    for (const auto& line : lines) {
        curl_slist* longer = curl_slist_append(list.get(), line.c_str());
        if (!longer)
            return fail("out of memory for request headers");
        // Appending to a non-empty list returns the same head, so ownership is released first; a
        // plain reset would free the list just extended. When appending fails, the old list is
        // still owned and is freed on return.
        list.release();
        list.reset(longer);
    }
    return list;
}

// Collects the first failure of a series of curl_easy_setopt calls.
class Options {
public:
    explicit Options(CURL* handle) : handle_(handle) {}

    // curl_easy_setopt is variadic and does not convert its argument, so callers pass the exact
    // type the option expects, such as 1L for a long.
    template <class Value>
    void set(CURLoption option, Value value)
    {
        if (result_ == CURLE_OK)
            result_ = curl_easy_setopt(handle_, option, value);
    }

    CURLcode result() const { return result_; }

private:
    CURL* handle_;
    CURLcode result_ = CURLE_OK;
};

void set_method_and_body(Options& options, const LiveRequest& request)
{
    if (request.method == "HEAD") {
        // This makes curl send HEAD and not wait for the body that Content-Length announces.
        options.set(CURLOPT_NOBODY, 1L);
        return;
    }
    if (request.body) {
        // curl keeps this pointer without copying, so the request must outlive the transfer. The
        // explicit size lets the body hold zero bytes.
        options.set(CURLOPT_POSTFIELDS, request.body->data());
        options.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    }
    // curl already sends POST with a body and GET without one. Other cases need the name set: PUT
    // with a body, DELETE without, or a POST that has no body.
    if (request.method != (request.body ? "POST" : "GET"))
        options.set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
}

long milliseconds_option(std::chrono::milliseconds duration)
{
    // curl reads 0 as "no time-out"; a deadline that has already passed is 1 ms.
    return static_cast<long>(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 1, LONG_MAX));
}

} // namespace

LiveAgent::LiveAgent(std::chrono::milliseconds read_timeout)
    : read_timeout_(read_timeout)
{
}

Result<LiveResponse> LiveAgent::perform(const LiveRequest& request)
{
    if (!is_http_token(request.method))
        return fail("invalid request method");
    if (request.method == "HEAD" && request.body && !request.body->empty())
        return fail("a HEAD request carries no body");
    // Headers are built before the lease, so bad ones cost no handle, and the list outlives the
    // handle's use of it.
    auto header_list = CV_TRY(to_curl_list(CV_TRY(request_header_lines(request.headers))));
    auto lease = CV_TRY(pool_.lease(request.url));

    CURL* handle = lease.handle();
    Transfer transfer{handle, ReadStall(read_timeout_, std::chrono::steady_clock::now()), {}, {}};
    char error_buffer[CURL_ERROR_SIZE] = {};

    Options options(handle);
    options.set(CURLOPT_ERRORBUFFER, error_buffer);
    options.set(CURLOPT_URL, request.url.c_str());
    // The path goes as received: curl would otherwise resolve "." and ".." segments itself,
    // and a path the page sent as "/game/../x" would reach the server as another one.
    options.set(CURLOPT_PATH_AS_IS, 1L);
    options.set(CURLOPT_PROTOCOLS_STR, "http,https");
    options.set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    options.set(CURLOPT_FOLLOWLOCATION, 0L);
    options.set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Signals for time-outs would be unsafe in a process with many threads.
    options.set(CURLOPT_NOSIGNAL, 1L);
    // With one connection per handle, the pool's limits on idle handles also limit idle
    // connections.
    options.set(CURLOPT_MAXCONNECTS, 1L);
    options.set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds_option(live_connect_timeout));
    if (request.timeout)
        options.set(CURLOPT_TIMEOUT_MS, milliseconds_option(*request.timeout));
    options.set(CURLOPT_ACCEPT_ENCODING, "gzip");
    options.set(CURLOPT_HTTPHEADER, header_list.get());
    set_method_and_body(options, request);
    options.set(CURLOPT_WRITEFUNCTION, &take_body);
    options.set(CURLOPT_WRITEDATA, &transfer);
    options.set(CURLOPT_HEADERFUNCTION, &take_header_line);
    options.set(CURLOPT_HEADERDATA, &transfer);
    options.set(CURLOPT_XFERINFOFUNCTION, &watch_progress);
    options.set(CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default; without this line stalls would go unnoticed.
    options.set(CURLOPT_NOPROGRESS, 0L);
    if (options.result() != CURLE_OK)
        return fail("could not set up the request: " + std::string(curl_easy_strerror(options.result())));

    // The lease resets the handle, error buffer and callbacks included, when it goes back.
    CURLcode code = curl_easy_perform(handle);
    // The flags come before the code, which would report just a generic write error or abort.
    if (transfer.too_large)
        return fail("response too large");
    if (transfer.stalled)
        return fail("no data received for " + std::to_string(read_timeout_.count()) + " ms");
    if (code != CURLE_OK)
        return fail(failure_text(code, error_buffer));

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    LiveResponse response{static_cast<uint16_t>(status), transfer.headers.take(), std::move(transfer.body)};
    drop_decoded_body_headers(response.headers);
    return response;
}

} // namespace cv
