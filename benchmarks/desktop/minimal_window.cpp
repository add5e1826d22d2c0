// The baseline of the start-up benchmark: a GTK window with a WebKitGTK web view on a small
// page, every setting as the libraries set it. The page asks the given origin for
// "/first-script" from its script.
//   bench-minimal-window http://127.0.0.1:PORT
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    gtk_init(nullptr, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "minimal window");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    std::string origin = argv[1];
    std::string page = "<!doctype html><title>minimal</title><body style=\"margin:0;background:#1f3b57\">"
                       "<p style=\"color:#fff\">A small page.</p><script>fetch('/first-script')</script>";
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), (origin + "/").c_str());
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
