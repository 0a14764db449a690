// Playing the user in a modal dialog: the dialog's own event loop runs while it is open, so a
// test hands over what to do once it is up, and checks afterwards that it was done.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

namespace testing_support {

// Runs act on the first modal dialog of type TDialog that comes up, once. The returned flag
// turns true when act has run.
template <class TDialog>
std::shared_ptr<bool> WhenModal(std::function<void(TDialog&)> act) {
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, act, done] {
        auto* dialog = dynamic_cast<TDialog*>(QApplication::activeModalWidget());
        // Up means laid out and on the screen, so that a click lands where the user sees.
        if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return;
        timer->stop();
        timer->deleteLater();
        *done = true;
        act(*dialog);
    });
    timer->start();
    return done;
}

}  // namespace testing_support
