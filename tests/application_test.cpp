/*
 * Checks the program's Application object: that it is the running QCoreApplication, that SIGXFSZ
 * is ignored, and that exceptions escaping posted events, timers and Guarded click slots each
 * become one exception box while the event loop keeps going. Each test installs a
 * test::BoxRecorder and reads what was shown through ExpectExceptionBoxes.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "platform/ui/application.h"
#include "tests/support/box_recorder.h"

namespace corvane {
namespace {

// An object whose event handler fails on every event of the user type.
class FailingHandler : public QObject {
  public:
    // Counts the User events that reached the handler, so a test can see that the second event was
    // still delivered after the first one threw.
    int handled = 0;

  protected:
    bool event(QEvent* event) override {
        // Other event types go to the base handler, so the object's ordinary events keep working.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        throw std::runtime_error("Invalid data type for 'ServerIPPort'");
    }
};

void ExpectExceptionBoxes(test::BoxRecorder& boxes, std::size_t count, const std::string& text) {
    const std::vector<BoxRequest> shown = boxes.Take();
    // A wrong count ends only this helper; on the right count the loop checks every recorded box.
    ASSERT_EQ(shown.size(), count);
    for (const BoxRequest& box : shown) {
        EXPECT_EQ(box.kind, BoxKind::Exception);
        EXPECT_EQ(box.title, "Corvane");
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(box.icon, BoxIcon::None);
    }
}

TEST(Application, IsTheProgramsOwnApplicationObject) {
    ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
}

TEST(Application, WritePastTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    struct sigaction current {};
    // A null new action only reads the current disposition. With SIGXFSZ ignored, a write over the
    // file size limit fails with an error instead of ending the process.
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
}

TEST(Application, ExceptionFromAnEventHandlerIsShownAndTheProgramGoesOn) {
    test::BoxRecorder boxes;
    FailingHandler handler;
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));

    // Delivers both posted events; a handled count of 2 shows that the first throw did not stop
    // the second.
    QCoreApplication::processEvents();

    EXPECT_EQ(handler.handled, 2);
    ExpectExceptionBoxes(boxes, 2, "Invalid data type for 'ServerIPPort'");
}

TEST(Application, ExceptionOfAnyTypeFromATimerIsShown) {
    test::BoxRecorder boxes;
    bool later_ran = false;
    // An int is no std::exception, so the box falls back to the text "Unknown exception".
    QTimer::singleShot(0, [] { throw 42; });
    QTimer::singleShot(1, [&later_ran] { later_ran = true; });

    // The later timer running proves the loop survived the throw; QTRY keeps processing events for
    // up to 2000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(later_ran, 2000);

    ExpectExceptionBoxes(boxes, 1, "Unknown exception");
}

TEST(Application, GuardedClickHandlerShowsItsExceptionAndTheButtonStillWorks) {
    test::BoxRecorder boxes;
    QPushButton button("Go");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, Guarded([&clicks] {
        ++clicks;
        throw std::runtime_error("Invalid data type for 'ServerIPPort'");
    }));
    button.show();

    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);

    // Both clicks reached the slot, so the first exception did not disconnect the button.
    EXPECT_EQ(clicks, 2);
    ExpectExceptionBoxes(boxes, 2, "Invalid data type for 'ServerIPPort'");
}

}  // namespace
}  // namespace corvane
