/*
 * Lends out curl easy handles by server, so that a later request to the same server can reuse an
 * open connection. A lease takes an idle handle or makes one, and its destructor resets the handle
 * and puts it back or frees it. One mutex guards the idle lists and their count, while the caches
 * shared by the handles have locks of their own, which curl takes through callbacks.
 */
#include "net/curl_pool.h"

#include "base/http_text.h"

#include <algorithm>

namespace cv {

namespace {

void init_curl_once()
{
    // curl_global_init is not safe to run twice or from two threads at once.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

} // namespace

std::string pool_key(std::string_view url)
{
    auto scheme_end = url.find("://");
    auto authority_start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
    auto authority_end = url.find_first_of("/?#", authority_start);
    std::string key(url.substr(0, authority_end));
    std::ranges::transform(key, key.begin(), ascii_lower);
    return key;
}

CurlPool::Lease::Lease(CurlPool& pool, std::string key, CURL* handle)
    : pool_(&pool)
    , key_(std::move(key))
    , handle_(handle)
{
}

CurlPool::Lease::Lease(Lease&& other) noexcept
    : pool_(other.pool_)
    , key_(std::move(other.key_))
    , handle_(other.handle_)
{
    // The emptied lease must return nothing, or one handle would enter the pool twice.
    other.handle_ = nullptr;
}

CurlPool::Lease::~Lease()
{
    if (handle_)
        pool_->give_back(std::move(key_), handle_);
}

CurlPool::CurlPool()
{
    init_curl_once();
    share_ = curl_share_init();
    // Without a share the pool still works; the handles then keep separate caches.
    if (!share_)
        return;
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlPool::lock_share);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlPool::unlock_share);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CurlPool::~CurlPool()
{
    // Handles go first, since curl refuses to free a share that is still attached to one.
    for (auto& [key, handles] : idle_) {
        for (CURL* handle : handles)
            curl_easy_cleanup(handle);
    }
    if (share_)
        curl_share_cleanup(share_);
}

Result<CurlPool::Lease> CurlPool::lease(std::string_view url)
{
    std::string key = pool_key(url);
    {
        std::lock_guard lock(mutex_);
        auto idle = idle_.find(key);
        if (idle != idle_.end() && !idle->second.empty()) {
            // The handle returned last is the likeliest to have its connection still open.
            CURL* handle = idle->second.back();
            idle->second.pop_back();
            --idle_count_;
            return Lease(*this, std::move(key), handle);
        }
    }
    CURL* handle = curl_easy_init();
    if (!handle)
        return fail("could not start an HTTP transfer");
    if (share_)
        curl_easy_setopt(handle, CURLOPT_SHARE, share_);
    return Lease(*this, std::move(key), handle);
}

void CurlPool::give_back(std::string key, CURL* handle)
{
    // A reset keeps the handle's open connections and its share.
    curl_easy_reset(handle);
    {
        std::lock_guard lock(mutex_);
        auto& handles = idle_[std::move(key)];
        if (handles.size() < idle_per_server && idle_count_ < idle_in_all) {
            handles.push_back(handle);
            ++idle_count_;
            return;
        }
    }
    // Closing a connection can take time, so it happens outside the lock.
    curl_easy_cleanup(handle);
}

void CurlPool::lock_share(CURL*, curl_lock_data data, curl_lock_access, void* pool)
{
    // One mutex per kind of data lets DNS and TLS session lookups proceed side by side.
    static_cast<CurlPool*>(pool)->share_locks_[data].lock();
}

void CurlPool::unlock_share(CURL*, curl_lock_data data, void* pool)
{
    static_cast<CurlPool*>(pool)->share_locks_[data].unlock();
}

} // namespace cv
