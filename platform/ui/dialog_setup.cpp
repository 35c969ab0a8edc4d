/*
 * Shared window set-up steps. A window's show handler calls RunShowSteps, which places the window
 * and runs its steps under Guarded. The button helpers create parented QPushButtons at fixed
 * rectangles, and SetTabOrder chains widgets in the order given.
 */
#include "platform/ui/dialog_setup.h"

#include <QPushButton>
#include <QShowEvent>
#include <QWidget>

#include "platform/ui/application.h"
#include "platform/ui/window_geometry.h"

namespace corvane {

void RunShowSteps(QWidget& window, const QShowEvent& event, ShowPlace place,
                  const std::function<void()>& steps) {
    // Spontaneous show events come from the window system, for example a restore after minimising.
    // They neither move the window nor rerun its steps.
    if (event.spontaneous())
        return;
    if (place == ShowPlace::ScreenCentre)
        CentreOnScreen(window);
    if (steps)
        Guarded(steps)();
}

QPushButton* MakeDefaultButton(QWidget& parent, const QString& caption, const QRect& place) {
    auto* button = new QPushButton(caption, &parent);
    button->setGeometry(place);
    button->setDefault(true);
    return button;
}

void MakeOkCancel(QWidget& parent, QPushButton*& ok, const QRect& okPlace, QPushButton*& cancel,
                  const QRect& cancelPlace, CancelEnter cancelEnter) {
    ok = MakeDefaultButton(parent, QStringLiteral("OK"), okPlace);
    cancel = new QPushButton(QStringLiteral("Cancel"), &parent);
    cancel->setGeometry(cancelPlace);
    // With autoDefault off, focusing Cancel does not make it the default, so Enter still presses
    // OK.
    if (cancelEnter == CancelEnter::PressesOk)
        cancel->setAutoDefault(false);
}

void SetTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* next : order) {
        // Each widget is linked to the one before it; a list of one widget sets nothing.
        if (previous != nullptr)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

}  // namespace corvane
