/*
 * Installs Present as the modal interceptor for the script's lifetime and puts the previous one
 * back at the end. Present records each form's title and hands the form to the oldest queued
 * handler. RunShown shows a form without a modal loop, so that a handler can click on it, and
 * returns the result of whatever closed it.
 */
#include "tests/support/modal_script.h"

#include <gtest/gtest.h>

#include <QTest>

namespace corvane::test {

ModalScript::ModalScript() {
    previous_ = SetModalInterceptor([this](QDialog& dialog) { return Present(dialog); });
}

ModalScript::~ModalScript() {
    SetModalInterceptor(previous_);
    if (!handlers_.empty())
        ADD_FAILURE() << handlers_.size() << " scripted modal forms never shown";
}

void ModalScript::Then(std::function<int(QDialog&)> handler) {
    handlers_.push_back(std::move(handler));
}

int ModalScript::Present(QDialog& dialog) {
    shown_.push_back(dialog.windowTitle().toStdString());
    if (handlers_.empty()) {
        ADD_FAILURE() << "modal form with no scripted handler: " << shown_.back();
        return QDialog::Rejected;
    }
    // The handler is taken off the queue before it runs, so a form it opens in turn goes to the
    // next queued handler.
    const std::function<int(QDialog&)> handler = std::move(handlers_.front());
    handlers_.pop_front();
    return handler(dialog);
}

int ModalScript::RunShown(QDialog& dialog, const std::function<void()>& act) {
    // Resetting the result to 0 (Rejected) keeps an earlier result of the same dialog from being
    // reported.
    dialog.setResult(0);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        ADD_FAILURE() << "modal form never shown: " << dialog.windowTitle().toStdString();
    act();
    if (dialog.isVisible()) {
        ADD_FAILURE() << "modal form left open: " << dialog.windowTitle().toStdString();
        dialog.reject();
        return QDialog::Rejected;
    }
    return dialog.result();
}

void ModalScript::FailWrongForm(const QDialog& dialog) {
    ADD_FAILURE() << "modal form of another class than scripted: "
                  << dialog.windowTitle().toStdString() << " (" << dialog.metaObject()->className()
                  << ")";
}

}  // namespace corvane::test
