// cv-fake-secret-service: a Secret Service on the session bus whose keyring must first be
// unlocked through a prompt, as on a desktop where the user is asked to create or unlock the
// login keyring. It answers what libsecret asks when it stores and looks up a password:
// OpenSession ("plain" only), SearchItems, GetSecrets, ReadAlias, and CreateItem, which
// always needs the prompt; the prompt completes --prompt-ms milliseconds after it was shown.
// Each stored secret is written, as one line, to the file --stored-file.
//
//   cv-fake-secret-service --prompt-ms MS --stored-file FILE

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr const char* service_path = "/org/freedesktop/secrets";
constexpr const char* session_path = "/org/freedesktop/secrets/session/s1";
constexpr const char* item_path = "/org/freedesktop/secrets/collection/login/i1";
constexpr const char* prompt_path = "/org/freedesktop/secrets/prompt/p1";

constexpr const char* interfaces_xml = R"xml(<node>
  <interface name="org.freedesktop.Secret.Service">
    <method name="OpenSession"><arg name="algorithm" type="s" direction="in"/><arg name="input" type="v" direction="in"/>
      <arg name="output" type="v" direction="out"/><arg name="result" type="o" direction="out"/></method>
    <method name="SearchItems"><arg name="attributes" type="a{ss}" direction="in"/>
      <arg name="unlocked" type="ao" direction="out"/><arg name="locked" type="ao" direction="out"/></method>
    <method name="GetSecrets"><arg name="items" type="ao" direction="in"/><arg name="session" type="o" direction="in"/>
      <arg name="secrets" type="a{o(oayays)}" direction="out"/></method>
    <method name="ReadAlias"><arg name="name" type="s" direction="in"/><arg name="collection" type="o" direction="out"/></method>
    <property name="Collections" type="ao" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Collection">
    <method name="CreateItem"><arg name="properties" type="a{sv}" direction="in"/><arg name="secret" type="(oayays)" direction="in"/>
      <arg name="replace" type="b" direction="in"/><arg name="item" type="o" direction="out"/><arg name="prompt" type="o" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.Secret.Prompt">
    <method name="Prompt"><arg name="window-id" type="s" direction="in"/></method>
    <method name="Dismiss"/>
    <signal name="Completed"><arg name="dismissed" type="b"/><arg name="result" type="v"/></signal>
  </interface>
</node>)xml";

struct Fake {
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    guint prompt_ms = 10000;
    std::string stored_file;
    // What CreateItem was given, until the prompt completes; then the item's secret.
    std::optional<std::string> pending;
    std::optional<std::string> secret;
};

std::string bytes_of(GVariant* array)
{
    gsize size = 0;
    const void* data = g_variant_get_fixed_array(array, &size, 1);
    return std::string(static_cast<const char*>(data), size);
}

GVariant* secret_struct(const std::string& value)
{
    return g_variant_new("(o@ay@ays)", session_path, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, value.data(), value.size(), 1), "text/plain");
}

gboolean complete_prompt(gpointer data)
{
    auto* fake = static_cast<Fake*>(data);
    if (fake->pending) {
        fake->secret = std::move(fake->pending);
        fake->pending.reset();
        std::ofstream(fake->stored_file, std::ios::app) << *fake->secret << "\n";
    }
    g_dbus_connection_emit_signal(fake->connection, nullptr, prompt_path, "org.freedesktop.Secret.Prompt", "Completed",
        g_variant_new("(bv)", FALSE, g_variant_new_object_path(item_path)), nullptr);
    return G_SOURCE_REMOVE;
}

void on_method(GDBusConnection*, const char*, const char*, const char* interface, const char* method, GVariant* parameters,
    GDBusMethodInvocation* invocation, gpointer data)
{
    auto* fake = static_cast<Fake*>(data);
    std::string name = method;
    if (name == "OpenSession") {
        const char* algorithm = nullptr;
        GVariant* input = nullptr;
        g_variant_get(parameters, "(&sv)", &algorithm, &input);
        g_variant_unref(input);
        if (std::strcmp(algorithm, "plain") != 0) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported", "plain only");
            return;
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(vo)", g_variant_new_string(""), session_path));
    } else if (name == "SearchItems") {
        GVariantBuilder unlocked;
        g_variant_builder_init(&unlocked, G_VARIANT_TYPE("ao"));
        if (fake->secret)
            g_variant_builder_add(&unlocked, "o", item_path);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(aoao)", &unlocked, nullptr));
    } else if (name == "GetSecrets") {
        GVariantBuilder secrets;
        g_variant_builder_init(&secrets, G_VARIANT_TYPE("a{o(oayays)}"));
        if (fake->secret)
            g_variant_builder_add(&secrets, "{o@(oayays)}", item_path, secret_struct(*fake->secret));
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a{o(oayays)})", &secrets));
    } else if (name == "ReadAlias") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", "/org/freedesktop/secrets/collection/login"));
    } else if (name == "CreateItem") {
        GVariant* secret = g_variant_get_child_value(parameters, 1);
        GVariant* value = g_variant_get_child_value(secret, 2);
        fake->pending = bytes_of(value);
        g_variant_unref(value);
        g_variant_unref(secret);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", "/", prompt_path));
    } else if (name == "Prompt") {
        g_timeout_add(fake->prompt_ms, complete_prompt, fake);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
            (std::string(interface) + "." + name + " is not faked").c_str());
    }
}

GVariant* on_get_property(GDBusConnection*, const char*, const char*, const char*, const char*, GError**, gpointer)
{
    const char* collections[] = {"/org/freedesktop/secrets/collection/login", nullptr};
    return g_variant_new_objv(collections, -1);
}

const GDBusInterfaceVTable vtable = {on_method, on_get_property, nullptr, {}};

void register_at(Fake& fake, const char* path, const char* interface)
{
    GError* error = nullptr;
    auto* info = g_dbus_node_info_lookup_interface(fake.node, interface);
    if (!g_dbus_connection_register_object(fake.connection, path, info, &vtable, &fake, nullptr, &error)) {
        std::fprintf(stderr, "cv-fake-secret-service: %s\n", error->message);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Fake fake;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--prompt-ms")
            fake.prompt_ms = static_cast<guint>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (option == "--stored-file")
            fake.stored_file = argv[i + 1];
    }
    if (fake.stored_file.empty()) {
        std::fputs("usage: cv-fake-secret-service --prompt-ms MS --stored-file FILE\n", stderr);
        return 2;
    }
    GError* error = nullptr;
    fake.connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!fake.connection) {
        std::fprintf(stderr, "cv-fake-secret-service: %s\n", error->message);
        return 1;
    }
    fake.node = g_dbus_node_info_new_for_xml(interfaces_xml, &error);
    register_at(fake, service_path, "org.freedesktop.Secret.Service");
    register_at(fake, "/org/freedesktop/secrets/aliases/default", "org.freedesktop.Secret.Collection");
    register_at(fake, "/org/freedesktop/secrets/collection/login", "org.freedesktop.Secret.Collection");
    register_at(fake, prompt_path, "org.freedesktop.Secret.Prompt");
    g_bus_own_name_on_connection(fake.connection, "org.freedesktop.secrets", G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
