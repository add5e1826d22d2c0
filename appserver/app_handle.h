#pragma once

namespace cv {

// The program as the app server sees it: the window "main" and the way out.
class AppHandle {
public:
    virtual ~AppHandle() = default;
    virtual bool has_main_window() = 0;
    // An ordinary close of the window "main"; false when it could not be asked to close.
    virtual bool close_main_window() = 0;
    virtual void exit(int code) = 0;
};

} // namespace cv
