#include "history/progressrun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace history {

namespace {
// How often the box shows how far work beside the window has come.
constexpr int AsideRedrawMs = 50;
}

struct ProgressRun::Impl {
    QProgressDialog dialog;
};

ProgressRun::ProgressRun(const QString &label, QWidget *owner) : impl_(new Impl)
{
    QProgressDialog &d = impl_->dialog;
    // Passing Qt::Dialog keeps it a separate window; a plain setParent would embed it in the
    // owner.
    d.setParent(owner, Qt::Dialog);
    d.setObjectName(QStringLiteral("frmVoortgang"));
    d.setWindowTitle(QStringLiteral("Bezig..."));
    d.setLabelText(label);
    d.setCancelButtonText(QStringLiteral("Annuleren"));
    d.setWindowModality(Qt::WindowModal);
    d.setMinimumDuration(400);
    // Without these two the dialog would reset itself at the maximum, before close() is called.
    d.setAutoClose(false);
    d.setAutoReset(false);
}

ProgressRun::~ProgressRun()
{
    delete impl_;
}

void ProgressRun::close()
{
    impl_->dialog.reset();
    impl_->dialog.hide();
}

bool ProgressRun::wasCancelled() const
{
    return impl_->dialog.wasCanceled();
}

ProgressRun::Step ProgressRun::step()
{
    return [this](int done, int total) {
        QProgressDialog &d = impl_->dialog;
        if (d.maximum() != total)
            d.setMaximum(total);
        // Redrawing every step would cost more than the work itself.
        if (done == total || done % 50 == 0) {
            d.setValue(done);
            QCoreApplication::processEvents();
        }
        return !d.wasCanceled();
    };
}

bool ProgressRun::runAside(const std::function<void(const Step &step)> &work)
{
    // What the work's thread and the window share; the window only reads.
    struct Shared {
        std::atomic<int> done{0};
        std::atomic<int> total{0};
        std::atomic<bool> cancelled{false};
        std::atomic<bool> ended{false};
    };
    const auto shared = std::make_shared<Shared>();
    QProgressDialog &d = impl_->dialog;
    QEventLoop waiting;
    QTimer redraw;
    redraw.setInterval(AsideRedrawMs);
    QObject::connect(&redraw, &QTimer::timeout, &waiting, [&] {
        const int total = shared->total;
        const int done = shared->done;
        // Until the work knows how much there is, the bar only moves.
        if (d.maximum() != total)
            d.setMaximum(total);
        if (total > 0 && done != d.value() && !d.wasCanceled())
            d.setValue(std::min(done, total));
        if (d.wasCanceled())
            shared->cancelled = true;
        if (shared->ended)
            waiting.quit();
    });
    const QMetaObject::Connection cancel =
        QObject::connect(&d, &QProgressDialog::canceled, &waiting, [&] { shared->cancelled = true; });
    if (d.wasCanceled())
        shared->cancelled = true;
    QEventLoop *const loop = &waiting;   // lives until the thread is joined
    std::thread thread([&work, shared, loop] {
        work([shared](int done, int total) {
            shared->total = total;
            shared->done = done;
            return !shared->cancelled;
        });
        shared->ended = true;
        // Wakes the window at once rather than at the next redraw.
        QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
    });
    redraw.start();
    while (!shared->ended)
        waiting.exec();
    thread.join();
    redraw.stop();
    QObject::disconnect(cancel);
    return !shared->cancelled;
}

} // namespace history
