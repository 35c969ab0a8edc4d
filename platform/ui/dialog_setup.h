#pragma once

// The one way a window is set up: the steps that run when the program shows it,
// its OK and Cancel buttons, and its tab order. Every window uses these instead
// of writing the steps out again.

#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>

class QPushButton;
class QShowEvent;
class QWidget;

namespace corvane {

// Where a window goes when the program shows it.
enum class ShowPlace {
    AsPlaced,      // where it is; a dialog shown the first time opens over its parent
    ScreenCentre,  // the middle of the screen, each time
};

// A window's show step, called from its showEvent after the base class's. For a
// show by the program (not the window system's own, as after a minimise) the
// window is placed and then `steps` run (FormShow, FormActivate, ...); an
// exception they throw is shown, and the window still shows.
void RunShowSteps(QWidget& window, const QShowEvent& event, ShowPlace place,
                  const std::function<void()>& steps = {});

// What Enter does while the Cancel button has the focus.
enum class CancelEnter {
    PressesOk,      // Cancel never becomes the default button: Enter presses OK
    PressesCancel,  // Enter presses the focused Cancel button, as any focused button
};

// A dialog's default button (OK, Close): Enter presses it. Made at `place`.
QPushButton* MakeDefaultButton(QWidget& parent, const QString& caption, const QRect& place);

// A dialog's OK and Cancel buttons, made at their places with the captions "OK"
// and "Cancel". OK is the default button. Neither is connected: the dialog
// connects its own handlers (or accept and reject).
void MakeOkCancel(QWidget& parent, QPushButton*& ok, const QRect& okPlace, QPushButton*& cancel,
                  const QRect& cancelPlace, CancelEnter cancelEnter);

// Sets the tab order: each widget after the one before it.
void SetTabOrder(std::initializer_list<QWidget*> order);

}  // namespace corvane
