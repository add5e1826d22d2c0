/*
 * Checks a link from the page and hands it to the browser opener; an unreadable body or a refused
 * link is answered with 400 before the opener is called.
 */
#include "appserver/open_request.h"

#include "appserver/answers.h"

namespace cv {

std::optional<std::string> link_to_open(std::string_view url, std::string_view origin)
{
    std::string link(url);
    // "//host/x" names another host, so it gets no origin and then fails both tests below.
    if (url.starts_with('/') && (url.size() == 1 || url[1] != '/'))
        link = std::string(origin) + link;
    // The added "/" keeps a longer host name that merely begins with the origin from matching.
    if (link.starts_with("https://") || link.starts_with(std::string(origin) + "/"))
        return link;
    return std::nullopt;
}

AppResponse open_request(DesktopState& state, const AppRequest& request)
{
    auto record = read_o(request.body);
    if (!record)
        return json_error(400, "bad request");
    auto link = link_to_open(record->url, state.settings.origin);
    if (!link)
        return json_error(400, "only web links");
    if (auto opened = state.open_link(*link); !opened)
        return json_error(500, opened.error().message);
    return json_response(200, nlohmann::json{{"ok", true}});
}

} // namespace cv
