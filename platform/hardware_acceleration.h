#pragma once

namespace cv {

// Whether the web view composites its pages with the GL driver: `On` leaves the web view its
// own choice, `Off` never uses GL for compositing (WebGL still runs).
enum class HardwareAcceleration { On, Off };

} // namespace cv
