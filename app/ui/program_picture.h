#pragma once

// The program's picture in the about box and the splash window.

class QLabel;

namespace corvane {

// Gives `image` the program's icon, scaled to the label's size.
void ShowProgramPicture(QLabel& image);

}  // namespace corvane
