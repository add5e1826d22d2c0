#include "shell/command_line.h"

#include "base/version.h"
#include "net/live_origin.h"

#include <algorithm>

namespace cv {

namespace {

std::string help_text()
{
    return "Usage: corvantis [--help | --version]\n"
           "\n"
           "Opens the Corvantis window with the game's page, or brings back the window that is\n"
           "already open. The game runs on the live server; its art and files are kept on this\n"
           "computer.\n"
           "\n"
           "Options:\n"
           "  --help, -h   print this help and exit\n"
           "  --version    print the program's name and version and exit\n"
           "\n"
           "Environment:\n"
           "  CV_DESKTOP_SERVER       the live server's origin (http:// or https://), in place of\n"
           "                          "
        + std::string(builtin_server_origin)
        + "\n"
          "  CV_DESKTOP_OPEN_FILE    append each web link to this file instead of opening the browser\n"
          "  CV_DESKTOP_OPEN_CMD     run this command with each web link as its last argument\n"
          "  CV_DESKTOP_PREFETCH     0 turns the art pre-fetch off; 1 (the default) keeps it on\n"
          "  CV_DESKTOP_GL           on or off: the web view composites with GL or without it\n"
          "                          (by default without GL where the only GL is a software one)\n"
          "  CV_DESKTOP_UPDATES      1 or 0 turns self-update on or off (by default on for an install)\n"
          "  CV_DESKTOP_UPDATE_URL   the address of the update manifest\n"
          "  CV_DESKTOP_UPDATE_CA    a PEM file of a root certificate that the update check also trusts\n"
          "  CV_DESKTOP_UPDATE_AUTO  1 installs a verified update at once\n"
          "\n"
          "Exit status:\n"
          "  0    the window closed, the program was asked to end, or the running instance\n"
          "       took this start over\n"
          "  101  the program could not start\n";
}

} // namespace

std::optional<std::string> command_line_reply(std::span<const std::string_view> arguments)
{
    auto given = [&](std::string_view option) { return std::ranges::find(arguments, option) != arguments.end(); };
    if (given("--help") || given("-h"))
        return help_text();
    if (given("--version"))
        return std::string(product_name) + " " + std::string(app_version) + "\n";
    return std::nullopt;
}

} // namespace cv
