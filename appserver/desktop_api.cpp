#include "appserver/desktop_api.h"

#include "appserver/answers.h"

namespace cv {

AppResponse desktop_api(DesktopState&, std::string_view, const AppRequest&)
{
    return json_error(404, "not found");
}

} // namespace cv
