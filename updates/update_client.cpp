#include "updates/update_client.h"

#include "net/live_request.h"

#include <algorithm>
#include <climits>
#include <curl/curl.h>
#include <memory>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace cv {

namespace {

using X509List = std::unique_ptr<STACK_OF(X509_INFO), void (*)(STACK_OF(X509_INFO)*)>;

void free_x509_infos(STACK_OF(X509_INFO) * infos)
{
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
}

// The certificates of a PEM text; an empty list when it holds none.
X509List pem_certificates(const std::string& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    X509List infos(bio ? PEM_X509_INFO_read_bio(bio.get(), nullptr, nullptr, nullptr) : nullptr, &free_x509_infos);
    if (!infos)
        return X509List(sk_X509_INFO_new_null(), &free_x509_infos);
    return infos;
}

bool holds_certificate(const STACK_OF(X509_INFO) * infos)
{
    for (int i = 0; i < sk_X509_INFO_num(infos); ++i) {
        if (sk_X509_INFO_value(infos, i)->x509)
            return true;
    }
    return false;
}

// Adds the extra roots to the store curl has filled with the system's.
CURLcode add_update_ca(CURL*, void* ssl_context, void* pem)
{
    auto infos = pem_certificates(*static_cast<const std::string*>(pem));
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_context));
    for (int i = 0; i < sk_X509_INFO_num(infos.get()); ++i) {
        if (X509* certificate = sk_X509_INFO_value(infos.get(), i)->x509)
            X509_STORE_add_cert(store, certificate);
    }
    return CURLE_OK;
}

struct Transfer {
    CURL* handle;
    const ChunkSink* on_chunk;
    std::string body;
    bool too_large = false;
};

size_t take_body(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    size_t length = size * count;
    if (!append_within_body_limit(transfer.body, std::string_view(data, length))) {
        transfer.too_large = true;
        return 0;
    }
    if (*transfer.on_chunk) {
        curl_off_t declared = -1;
        curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        (*transfer.on_chunk)(length, declared >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(declared)) : std::nullopt);
    }
    return length;
}

using Handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

} // namespace

Result<UpdateClient> UpdateClient::create(Settings settings)
{
    if (settings.extra_ca_pem && !holds_certificate(pem_certificates(*settings.extra_ca_pem).get()))
        return fail("no PEM certificate in the file");
    return UpdateClient(std::move(settings));
}

Result<UpdateReply> UpdateClient::get(const std::string& url, const ChunkSink& on_chunk) const
{
    Handle handle(curl_easy_init(), &curl_easy_cleanup);
    std::string desktop_header = "X-CV-Desktop: " + settings_.current;
    std::string user_agent = "Corvantis-Desktop/" + settings_.current;
    HeaderList headers(curl_slist_append(nullptr, desktop_header.c_str()), &curl_slist_free_all);
    if (!handle || !headers)
        return fail("out of memory for the update request");
    Transfer transfer{handle.get(), &on_chunk, {}};
    char error_buffer[CURL_ERROR_SIZE] = {};
    CURL* h = handle.get();
    CURLcode set = CURLE_OK;
    auto option = [&](CURLoption name, auto value) {
        if (set == CURLE_OK)
            set = curl_easy_setopt(h, name, value);
    };
    option(CURLOPT_ERRORBUFFER, error_buffer);
    option(CURLOPT_URL, url.c_str());
    option(CURLOPT_PROTOCOLS_STR, "https");
    option(CURLOPT_FOLLOWLOCATION, 0L);
    option(CURLOPT_NOSIGNAL, 1L);
    option(CURLOPT_SSL_SESSIONID_CACHE, 0L);
    option(CURLOPT_TIMEOUT_MS, static_cast<long>(std::min<std::chrono::milliseconds::rep>(settings_.timeout.count(), LONG_MAX)));
    option(CURLOPT_HTTPHEADER, headers.get());
    option(CURLOPT_USERAGENT, user_agent.c_str());
    option(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(live_body_limit));
    option(CURLOPT_WRITEFUNCTION, &take_body);
    option(CURLOPT_WRITEDATA, &transfer);
    if (settings_.extra_ca_pem) {
        option(CURLOPT_SSL_CTX_FUNCTION, &add_update_ca);
        option(CURLOPT_SSL_CTX_DATA, &*settings_.extra_ca_pem);
    }
    if (set != CURLE_OK)
        return fail("could not set up the update request: " + std::string(curl_easy_strerror(set)));

    CURLcode code = curl_easy_perform(h);
    if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED)
        return fail("response too large");
    if (code != CURLE_OK) {
        std::string text = curl_easy_strerror(code);
        if (error_buffer[0])
            text += ": " + std::string(error_buffer);
        return fail(text);
    }
    UpdateReply reply;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = std::move(transfer.body);
    return reply;
}

} // namespace cv

