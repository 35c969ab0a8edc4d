// The program's entry: the application object, the windows, the message loop.

#include <QApplication>
#include <memory>

#include "app/single_instance.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/program_icon.h"
#include "platform/ui/widget_box_presenter.h"

int main(int argc, char** argv) {
    corvane::Application app(argc, argv);
    corvane::InstallWidgetBoxPresenter();
    try {
        QApplication::setApplicationName(corvane::kApplicationTitle);
        // Every window carries the program's icon; the desktop entry's name lets
        // the desktop match the windows to the installed program.
        QApplication::setWindowIcon(corvane::ProgramIcon());
        QGuiApplication::setDesktopFileName(QStringLiteral(CORVANE_APP_ID));
        // One program per user: a second start brings the first to the front and
        // ends before it reads or writes anything.
        corvane::SingleInstance instance;
        if (!instance.TryBecomeTheOne()) {
            instance.AskTheOneToShow();
            return 0;
        }
        const std::unique_ptr<corvane::ProgramWindows> windows = corvane::CreateProgramWindows();
        corvane::TForm1* const form = windows->Form1;
        QObject::connect(&instance, &corvane::SingleInstance::ShowRequested, form, [form] {
            form->show();
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
            form->raise();
            form->activateWindow();
        });
        // Closing the main window ends the program, even with other windows
        // (the splash) still up.
        QObject::connect(windows->Form1, &corvane::TForm1::Closed, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        windows->Form1->show();
        return QApplication::exec();
    } catch (...) {
        corvane::ShowCurrentException();
        return 1;
    }
}
