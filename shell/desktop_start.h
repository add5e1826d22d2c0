#pragma once

#include "appserver/desktop_state.h"
#include "shell/app_context.h"
#include "shell/program_handle.h"
#include "updates/update_state.h"

#include <filesystem>
#include <memory>

namespace cv {

// The state the page's requests are answered from, and the self-update that runs beside it
// (none when updates are off): the exit hook installs a ready update through it.
struct StartedDesktop {
    std::shared_ptr<DesktopState> state;
    std::shared_ptr<UpdateState> updates;
};

// The steps the program takes before its window opens, in this order; cv-serve takes the same.
// A start made while an installer replaces the program ends here, with exit code 0. Then crash
// capture, the threads that clean up old installers and report earlier crashes, the desktop
// state with its workers, and self-update when it is enabled, its hook handed to the state.
// The response cache and the art store's own folder go to the cache folder, the rest to the
// data folder.
StartedDesktop build_desktop_state(const std::filesystem::path& data_folder, const std::filesystem::path& cache_folder,
    const AppContext& context, std::shared_ptr<ProgramHandle> program);

} // namespace cv
