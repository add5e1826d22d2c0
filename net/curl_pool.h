#pragma once

#include "base/error.h"

#include <curl/curl.h>

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// The part of a URL that names one server: scheme and authority, in lower case.
std::string pool_key(std::string_view url);

// Idle curl easy handles, each keeping its open connection for reuse, up to 8 per server
// and 100 in all. An easy handle serves one thread at a time; all share one DNS cache and
// one TLS session cache.
class CurlPool {
public:
    static constexpr size_t idle_per_server = 8;
    static constexpr size_t idle_in_all = 100;

    // A handle in use; it goes back to the pool, reset, when this is destroyed.
    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        CURL* handle() const { return handle_; }

    private:
        friend class CurlPool;
        Lease(CurlPool& pool, std::string key, CURL* handle);
        CurlPool* pool_;
        std::string key_;
        CURL* handle_;
    };

    CurlPool();
    CurlPool(const CurlPool&) = delete;
    CurlPool& operator=(const CurlPool&) = delete;
    // Every lease must have ended.
    ~CurlPool();

    // An idle handle for the URL's server, or a new one.
    Result<Lease> lease(std::string_view url);

private:
    void give_back(std::string key, CURL* handle);
    static void lock_share(CURL* handle, curl_lock_data data, curl_lock_access access, void* pool);
    static void unlock_share(CURL* handle, curl_lock_data data, void* pool);

    std::mutex mutex_;
    std::map<std::string, std::vector<CURL*>, std::less<>> idle_;
    size_t idle_count_ = 0;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> share_locks_;
    CURLSH* share_ = nullptr;
};

} // namespace cv
