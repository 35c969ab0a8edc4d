#include "platform/ui/program_icon.h"

#include <QString>

namespace corvane {

QIcon ProgramIcon() {
    // The drawings come with the program as resources (app/icons), so the icon
    // shows wherever the program runs, installed or not.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/corvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace corvane
