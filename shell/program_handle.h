#pragma once

#include "appserver/app_handle.h"
#include "updates/update_state.h"

namespace cv {

// The program as the app server and self-update both see it: its window "main" and the way
// out. The program's window host and cv-serve each give one.
class ProgramHandle : public AppHandle, public UpdateApp {};

} // namespace cv
