#include "platform/desktop_host.h"

#include "base/log.h"

#include <array>
#include <atomic>
#include <csignal>
#include <vector>
// Before any other header that may bring in GL declarations.
#include <epoxy/gl.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <set>
#include <string>
#include <webkit2/webkit2.h>

namespace cv {

namespace {

gboolean run_posted(gpointer data)
{
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void free_posted(gpointer data)
{
    delete static_cast<std::function<void()>*>(data);
}

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

AppRequest read_scheme_request(WebKitURISchemeRequest* request)
{
    AppRequest read;
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    read.method = method ? method : "GET";
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    read.address = uri ? uri : "";
    // Names go on as the view gives them: the app-scheme entry lower-cases them.
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        soup_message_headers_foreach(
            headers,
            [](const char* name, const char* value, gpointer data) {
                static_cast<Headers*>(data)->emplace_back(name, value);
            },
            &read.headers);
    }
    // The view sends no Content-Length: the body's length is what the stream holds.
    if (GInputStream* body = webkit_uri_scheme_request_get_http_body(request)) {
        char buffer[16384];
        for (;;) {
            gssize got = g_input_stream_read(body, buffer, sizeof buffer, nullptr, nullptr);
            if (got <= 0)
                break;
            read.body.append(buffer, static_cast<size_t>(got));
        }
        g_object_unref(body);
    }
    return read;
}

void finish_scheme_request(WebKitURISchemeRequest* request, AppResponse& answer)
{
    // The stream takes the body over without a copy.
    auto size = answer.body.size();
    auto* body = new std::string(std::move(answer.body));
    GBytes* bytes = g_bytes_new_with_free_func(body->data(), size, [](gpointer data) { delete static_cast<std::string*>(data); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, answer.status, nullptr);
    // The view needs the type twice: as the response's own type (or it treats a page as a
    // download) and as a header (or the page's fetch sees no content-type).
    std::string content_type = "text/plain";
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : answer.headers) {
        if (g_ascii_strcasecmp(name.c_str(), "content-type") == 0)
            content_type = value;
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

// The view's own menu offers Back, Forward, Stop and Reload, which have no place in the game:
// only the editing items stay (in text fields, and Copy for a selection), and without them
// no menu shows.
bool is_editing_action(WebKitContextMenuAction action)
{
    switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
        return true;
    default:
        return false;
    }
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer)
{
    std::vector<WebKitContextMenuItem*> kept;
    for (GList* entry = webkit_context_menu_get_items(menu); entry; entry = entry->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(entry->data);
        bool separator = webkit_context_menu_item_is_separator(item);
        // A separator only between two kept items.
        if (separator ? !kept.empty() && !webkit_context_menu_item_is_separator(kept.back())
                      : is_editing_action(webkit_context_menu_item_get_stock_action(item)))
            kept.push_back(WEBKIT_CONTEXT_MENU_ITEM(g_object_ref(item)));
    }
    while (!kept.empty() && webkit_context_menu_item_is_separator(kept.back())) {
        g_object_unref(kept.back());
        kept.pop_back();
    }
    webkit_context_menu_remove_all(menu);
    for (auto* item : kept) {
        webkit_context_menu_append(menu, item);
        g_object_unref(item);
    }
    // TRUE: no menu at all.
    return kept.empty();
}

// Inside its fullscreen, WebKitGTK (2.50) takes Escape and F (either case) for itself: the view
// leaves fullscreen on the press before the page sees it, and neither the page nor a
// leave-fullscreen handler can stop that. So while the view is in fullscreen the window keeps
// those presses from the view and hands them to the page as key-downs of its own (which the
// page sees as not trusted); their releases reach the page as usual. A held Esc then leaves
// through the page. This can go once the view lets the page have these keys.
bool view_takes_in_fullscreen(guint keyval)
{
    return keyval == GDK_KEY_Escape || keyval == GDK_KEY_f || keyval == GDK_KEY_F;
}

// The page's key-down for such a press, on the focused element as the real one would be; an F
// typed into a text field goes in as text, since a made-up key-down types nothing.
std::string page_key_down(const GdkEventKey& event, bool repeat)
{
    bool escape = event.keyval == GDK_KEY_Escape;
    auto flag = [&](guint mask) { return (event.state & mask) ? "true" : "false"; };
    std::string init = std::string("{key:'") + (escape ? "Escape" : event.keyval == GDK_KEY_F ? "F" : "f") + "',code:'"
        + (escape ? "Escape" : "KeyF") + "',repeat:" + (repeat ? "true" : "false") + ",shiftKey:" + flag(GDK_SHIFT_MASK)
        + ",ctrlKey:" + flag(GDK_CONTROL_MASK) + ",altKey:" + flag(GDK_MOD1_MASK) + ",metaKey:" + flag(GDK_META_MASK | GDK_SUPER_MASK)
        + ",bubbles:true,cancelable:true,composed:true}";
    return "(() => { const init = " + init + ";"
           " const target = document.activeElement || document.body;"
           " const typed = target.dispatchEvent(new KeyboardEvent('keydown', init)) && init.key !== 'Escape'"
           "   && !init.ctrlKey && !init.altKey && !init.metaKey;"
           " const text = target.isContentEditable || (target.matches && target.matches("
           "   'textarea, input:not([type]), input[type=text], input[type=search], input[type=email], input[type=url], input[type=tel], input[type=password]'));"
           " if (typed && text) document.execCommand('insertText', false, init.key); })();";
}

// One request in flight. An answer that never comes (the responder dropped unanswered)
// still finishes the request, with 500, so the page does not wait for ever.
class PendingRequest {
public:
    explicit PendingRequest(WebKitURISchemeRequest* request)
        : request_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)))
    {
    }
    ~PendingRequest()
    {
        if (!answered_.exchange(true))
            answer_on_main(AppResponse{500, {}, {}});
    }
    void answer(AppResponse response)
    {
        if (answered_.exchange(true))
            return;
        answer_on_main(std::move(response));
    }

private:
    void answer_on_main(AppResponse response)
    {
        WebKitURISchemeRequest* request = request_;
        DesktopHost::post([request, response = std::move(response)]() mutable {
            finish_scheme_request(request, response);
            g_object_unref(request);
        });
    }

    WebKitURISchemeRequest* request_;
    std::atomic<bool> answered_{false};
};

} // namespace

struct DesktopHost::Impl {
    HostSettings settings;
    WebKitWebContext* context = nullptr;
    GtkWidget* window = nullptr;
    int exit_code = 0;
    bool running = false;
    std::function<void(HandOver)> on_hand_over;
    const SingleInstance* instance = nullptr;
    guint hand_over_source = 0;
    std::array<guint, 3> signal_sources{};
    GtkWidget* view = nullptr;
    bool view_fullscreen = false;
    // The keys of presses kept from the view that are still down: a press of one is a repeat.
    std::set<guint16> held_keys;

    static void on_scheme_request(WebKitURISchemeRequest* request, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        auto pending = std::make_shared<PendingRequest>(request);
        impl->settings.scheme_handler(read_scheme_request(request), [pending](AppResponse response) {
            pending->answer(std::move(response));
        });
    }

    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
    {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return FALSE;
        auto* impl = static_cast<Impl*>(data);
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        std::string target = uri ? uri : "";
        bool stays = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION
            && (starts_with(target, impl->settings.app_origin) || starts_with(target, "about:"));
        if (stays)
            return FALSE;
        webkit_policy_decision_ignore(decision);
        if (starts_with(target, "https://") || starts_with(target, "http://"))
            impl->settings.open_outside_link(target);
        return TRUE;
    }

    static gboolean on_end_signal(gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        // The source that runs goes with the FALSE below; glib gives each signal back its
        // default action once no source watches it.
        guint running = g_source_get_id(g_main_current_source());
        for (guint& source : impl->signal_sources) {
            if (source && source != running)
                g_source_remove(source);
            source = 0;
        }
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, SIG_DFL);
        if (impl->window)
            gtk_window_close(GTK_WINDOW(impl->window));
        else if (impl->running)
            gtk_main_quit();
        return G_SOURCE_REMOVE;
    }

    static gboolean on_enter_fullscreen(WebKitWebView*, gpointer data)
    {
        static_cast<Impl*>(data)->view_fullscreen = true;
        log_line("fullscreen on");
        return FALSE;
    }

    static gboolean on_leave_fullscreen(WebKitWebView*, gpointer data)
    {
        static_cast<Impl*>(data)->view_fullscreen = false;
        log_line("fullscreen off");
        return FALSE;
    }

    static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        if (!impl->view_fullscreen || !impl->view || !view_takes_in_fullscreen(event->keyval))
            return FALSE;
        bool repeat = !impl->held_keys.insert(event->hardware_keycode).second;
        std::string script = page_key_down(*event, repeat);
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(impl->view), script.c_str(), static_cast<gssize>(script.size()),
            nullptr, nullptr, nullptr, nullptr, nullptr);
        return TRUE;
    }

    static gboolean on_key_release(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        static_cast<Impl*>(data)->held_keys.erase(event->hardware_keycode);
        return FALSE;
    }

    // A release while the window is not focused goes elsewhere.
    static gboolean on_focus_out(GtkWidget*, GdkEventFocus*, gpointer data)
    {
        static_cast<Impl*>(data)->held_keys.clear();
        return FALSE;
    }

    static void on_window_destroyed(GtkWidget*, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        impl->window = nullptr;
        impl->view = nullptr;
        if (impl->running)
            gtk_main_quit();
    }
};

DesktopHost::DesktopHost(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{
}

DesktopHost::~DesktopHost()
{
    if (impl_->hand_over_source)
        g_source_remove(impl_->hand_over_source);
    for (guint source : impl_->signal_sources) {
        if (source)
            g_source_remove(source);
    }
    if (impl_->window)
        gtk_widget_destroy(impl_->window);
    if (impl_->context)
        g_object_unref(impl_->context);
}

Result<std::unique_ptr<DesktopHost>> DesktopHost::create(HostSettings settings)
{
    // Both halves of WM_CLASS are the id, as the entry's StartupWMClass says: docks match by it.
    if (!settings.application_id.empty())
        g_set_prgname(settings.application_id.c_str());
    if (!settings.application_name.empty())
        g_set_application_name(settings.application_name.c_str());
    if (!gtk_init_check(nullptr, nullptr))
        return fail("the display cannot be opened");
    // After the start of GTK, which sets the class from the program name with a capital.
    if (!settings.application_id.empty())
        gdk_set_program_class(settings.application_id.c_str());
    auto impl = std::make_unique<Impl>();
    impl->settings = std::move(settings);
    auto data_folder = impl->settings.web_data_folder / "webview";
    auto cache_folder = impl->settings.web_cache_folder.empty() ? impl->settings.web_data_folder / "webview-cache"
                                                                : impl->settings.web_cache_folder / "webview-cache";
    WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
        "base-data-directory", data_folder.c_str(), "base-cache-directory", cache_folder.c_str(), nullptr);
    impl->context = webkit_web_context_new_with_website_data_manager(data_manager);
    g_object_unref(data_manager);
    webkit_web_context_set_sandbox_enabled(impl->context, TRUE);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(impl->context);
    webkit_security_manager_register_uri_scheme_as_secure(security, impl->settings.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, impl->settings.scheme.c_str());
    webkit_web_context_register_uri_scheme(impl->context, impl->settings.scheme.c_str(), &Impl::on_scheme_request, impl.get(), nullptr);
    return std::unique_ptr<DesktopHost>(new DesktopHost(std::move(impl)));
}

void DesktopHost::watch_hand_overs(const SingleInstance& instance, std::function<void(HandOver)> on_hand_over)
{
    impl_->instance = &instance;
    impl_->on_hand_over = std::move(on_hand_over);
    impl_->hand_over_source = g_unix_fd_add(
        instance.listen_fd(), G_IO_IN,
        [](gint, GIOCondition, gpointer data) -> gboolean {
            auto* impl = static_cast<Impl*>(data);
            if (auto hand_over = impl->instance->accept_hand_over())
                impl->on_hand_over(std::move(*hand_over));
            return G_SOURCE_CONTINUE;
        },
        impl_.get());
}

std::optional<std::string> DesktopHost::gl_renderer() const
{
    GtkWidget* probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_realize(probe);
    std::optional<std::string> name;
    GError* error = nullptr;
    GdkGLContext* context = gdk_window_create_gl_context(gtk_widget_get_window(probe), &error);
    if (context && gdk_gl_context_realize(context, &error)) {
        gdk_gl_context_make_current(context);
        if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
            name = renderer;
        gdk_gl_context_clear_current();
    }
    if (error)
        g_error_free(error);
    if (context)
        g_object_unref(context);
    gtk_widget_destroy(probe);
    return name;
}

Result<void> DesktopHost::open_main_window(const WindowSpec& spec)
{
    if (impl_->window)
        return fail("the window \"main\" is already open");
    WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", impl_->context, "website-policies", policies, nullptr));
    g_object_unref(policies);
    if (!view)
        return fail("the web view could not be created");
    if (spec.acceleration == HardwareAcceleration::Off)
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (!window) {
        g_object_ref_sink(view);
        g_object_unref(view);
        return fail("the window could not be created");
    }
    gtk_window_set_title(GTK_WINDOW(window), spec.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), spec.width, spec.height);
    GdkGeometry geometry{};
    geometry.min_width = spec.min_width;
    geometry.min_height = spec.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
    if (!impl_->settings.icon_file.empty())
        gtk_window_set_icon_from_file(GTK_WINDOW(window), impl_->settings.icon_file.c_str(), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(&Impl::on_decide_policy), impl_.get());
    g_signal_connect(view, "context-menu", G_CALLBACK(&on_context_menu), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(&Impl::on_window_destroyed), impl_.get());
    g_signal_connect(view, "enter-fullscreen", G_CALLBACK(&Impl::on_enter_fullscreen), impl_.get());
    g_signal_connect(view, "leave-fullscreen", G_CALLBACK(&Impl::on_leave_fullscreen), impl_.get());
    // Connected before the window's own handling, which passes keys on to the view.
    g_signal_connect(window, "key-press-event", G_CALLBACK(&Impl::on_key_press), impl_.get());
    g_signal_connect(window, "key-release-event", G_CALLBACK(&Impl::on_key_release), impl_.get());
    g_signal_connect(window, "focus-out-event", G_CALLBACK(&Impl::on_focus_out), impl_.get());
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), spec.url.c_str());
    gtk_widget_show_all(window);
    impl_->window = window;
    impl_->view = view;
    return {};
}

bool DesktopHost::has_main_window() const
{
    return impl_->window != nullptr;
}

bool DesktopHost::close_main_window()
{
    if (!impl_->window)
        return false;
    gtk_window_close(GTK_WINDOW(impl_->window));
    return true;
}

bool DesktopHost::destroy_main_window()
{
    if (!impl_->window)
        return false;
    gtk_widget_destroy(impl_->window);
    return true;
}

void DesktopHost::bring_back_main_window(const std::string& activation_token)
{
    if (!impl_->window)
        return;
    auto* window = GTK_WINDOW(impl_->window);
    gtk_window_deiconify(window);
    gtk_widget_show(impl_->window);
    if (!activation_token.empty())
        gtk_window_set_startup_id(window, activation_token.c_str());
    gtk_window_present(window);
}

int DesktopHost::run(std::function<Result<void>()> setup, std::function<void(Error)> on_setup_failure)
{
    impl_->running = true;
    post([setup = std::move(setup), on_setup_failure = std::move(on_setup_failure)] {
        if (auto result = setup(); !result)
            on_setup_failure(std::move(result).error());
    });
    gtk_main();
    impl_->running = false;
    return impl_->exit_code;
}

void DesktopHost::request_exit(int code)
{
    impl_->exit_code = code;
    if (impl_->running)
        gtk_main_quit();
}

void DesktopHost::end_on_signals()
{
    const std::array<int, 3> signals{SIGTERM, SIGINT, SIGHUP};
    for (size_t i = 0; i < signals.size(); ++i) {
        if (!impl_->signal_sources[i])
            impl_->signal_sources[i] = g_unix_signal_add(signals[i], &Impl::on_end_signal, impl_.get());
    }
}

void DesktopHost::post(std::function<void()> closure)
{
    g_idle_add_full(G_PRIORITY_DEFAULT, &run_posted, new std::function<void()>(std::move(closure)), &free_posted);
}

} // namespace cv
