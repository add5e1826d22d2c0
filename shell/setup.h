#pragma once

#include "base/error.h"
#include "platform/desktop_host.h"
#include "shell/app_context.h"

#include <memory>

namespace cv {

// Settles the folders and settings, publishes the state the app scheme answers with and
// opens the window "main". Runs once, on the main thread, when the event loop is ready.
Result<void> setup_app(DesktopHost& host, const AppContext& context);

} // namespace cv
