#pragma once

#include "base/error.h"
#include "platform/desktop_host.h"
#include "shell/app_context.h"
#include "shell/desktop_start.h"

namespace cv {

// Settles the data folder, builds the state the app scheme answers with into `desktop` and
// opens the window "main". Runs once, on the main thread, when the event loop is ready.
Result<void> setup_app(DesktopHost& host, const AppContext& context, StartedDesktop& desktop);

} // namespace cv
