#pragma once

// A window's position and size as the layout store keeps them, in pixels.

namespace corvane {

struct WindowGeometry {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const WindowGeometry&) const = default;
};

}  // namespace corvane
