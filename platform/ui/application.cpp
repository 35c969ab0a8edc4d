#include "platform/ui/application.h"

#include <csignal>
#include <exception>
#include <string>

#include "platform/dialogs.h"

namespace corvane {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // A write past the user's file-size limit must fail like any other failed
    // write (cut back and reported), not end the program halfway through a line.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown exception";
    }
}

void ShowCurrentException() {
    ShowException(CurrentExceptionText());
}

}  // namespace corvane
