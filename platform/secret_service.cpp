#include "platform/secret_service.h"

#include <functional>
#include <libsecret/secret.h>

namespace cv {

namespace {

// How long a lookup or a removal may take; a store waiting for an unlock prompt would hold
// them for ever. A store has no deadline: it waits while the user answers the system's
// prompt to create or unlock a keyring.
constexpr guint call_deadline_ms = 5000;

// Items written by other tools under other schema names are still found.
const SecretSchema item_schema = {
    "org.tindermoss.corvantis.Secret",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
};

using StartCall = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;

struct PendingCall {
    GAsyncResult* result = nullptr;
    GCancellable* cancellable = nullptr;
    bool timed_out = false;
};

void on_finished(GObject*, GAsyncResult* result, gpointer data)
{
    static_cast<PendingCall*>(data)->result = G_ASYNC_RESULT(g_object_ref(result));
}

gboolean on_deadline(gpointer data)
{
    auto* call = static_cast<PendingCall*>(data);
    call->timed_out = true;
    g_cancellable_cancel(call->cancellable);
    return G_SOURCE_REMOVE;
}

// The finished result of one asynchronous call, run on a main context of this thread's own:
// request threads have no main loop, and a deadline must cancel the call. The caller owns
// the result.
GAsyncResult* run_call(const StartCall& start, bool& timed_out, bool with_deadline = true)
{
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    PendingCall call;
    call.cancellable = g_cancellable_new();
    GSource* deadline = nullptr;
    if (with_deadline) {
        deadline = g_timeout_source_new(call_deadline_ms);
        g_source_set_callback(deadline, on_deadline, &call, nullptr);
        g_source_attach(deadline, context);
    }

    start(call.cancellable, on_finished, &call);
    // A cancelled call still finishes, with a cancellation error.
    while (!call.result)
        g_main_context_iteration(context, TRUE);

    if (deadline) {
        g_source_destroy(deadline);
        g_source_unref(deadline);
    }
    g_object_unref(call.cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    timed_out = call.timed_out;
    return call.result;
}

std::string error_text(GError* error, bool timed_out)
{
    std::string text = timed_out ? "the credential store did not answer in time" : error ? error->message : "the credential store failed";
    g_clear_error(&error);
    return text;
}

class SecretServiceItem final : public SecretStore {
public:
    SecretServiceItem(std::string service, std::string account, std::string label)
        : service_(std::move(service)), account_(std::move(account)), label_(std::move(label))
    {
    }

    Result<std::optional<std::string>> read_secret() override
    {
        bool timed_out = false;
        GAsyncResult* result = run_call([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_lookup(&item_schema, cancellable, done, data, "service", service_.c_str(), "account", account_.c_str(), nullptr);
        }, timed_out);
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_finish(result, &error);
        g_object_unref(result);
        if (error || timed_out)
            return fail(error_text(error, timed_out));
        if (!secret)
            return std::optional<std::string>();
        std::string text = secret;
        secret_password_free(secret);
        return std::optional<std::string>(std::move(text));
    }

    Result<void> write_secret(std::string_view secret) override
    {
        std::string password(secret);
        bool timed_out = false;
        GAsyncResult* result = run_call([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_store(&item_schema, SECRET_COLLECTION_DEFAULT, label_.c_str(), password.c_str(), cancellable, done, data,
                "service", service_.c_str(), "account", account_.c_str(), nullptr);
        }, timed_out, false);
        GError* error = nullptr;
        gboolean stored = secret_password_store_finish(result, &error);
        g_object_unref(result);
        if (!stored || error || timed_out)
            return fail(error_text(error, timed_out));
        return {};
    }

    Result<void> delete_secret() override
    {
        bool timed_out = false;
        GAsyncResult* result = run_call([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_clear(&item_schema, cancellable, done, data, "service", service_.c_str(), "account", account_.c_str(), nullptr);
        }, timed_out);
        GError* error = nullptr;
        // False without an error: there was nothing to delete.
        secret_password_clear_finish(result, &error);
        g_object_unref(result);
        if (error || timed_out)
            return fail(error_text(error, timed_out));
        return {};
    }

private:
    std::string service_;
    std::string account_;
    std::string label_;
};

} // namespace

std::shared_ptr<SecretStore> secret_service_item(std::string service, std::string account, std::string label)
{
    return std::make_shared<SecretServiceItem>(std::move(service), std::move(account), std::move(label));
}

} // namespace cv
