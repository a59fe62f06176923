/*
 * Shows a cancellable progress dialog while a loop runs on the same thread. The loop calls the
 * function from step() after each item, which moves the bar, lets Qt handle clicks and reports
 * whether to go on.
 */
#include "history/progressrun.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace history {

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

std::function<bool(int, int)> ProgressRun::step()
{
    // The function holds this, so it must not be called after the run is destroyed.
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

} // namespace history
