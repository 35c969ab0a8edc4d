#include "app/ui/program_picture.h"

#include <QLabel>

namespace corvane {

void ShowProgramPicture(QLabel& image) {
    // The program's icon is not drawn yet: the label stays empty until it is.
    (void)image;
}

}  // namespace corvane
