#pragma once

// The program's own icon, a raven in a speech bubble, drawn at 16, 32, 48, 64,
// 128 and 256 pixels. main() makes it the application's window icon, so every
// window carries it; the about box and the splash show it as their picture.

#include <QIcon>

namespace corvane {

QIcon ProgramIcon();

}  // namespace corvane
