/*
 * Runs a dialog over its owner until it closes. Both entry points centre it first, have the
 * installed test hook called from the event loop that does the waiting, and return the dialog's
 * result. They differ in the wait: one uses the toolkit's own exec(), the other shows the dialog
 * non-modally and runs a local loop until finished is sent.
 */
#include "platform/modal.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

ModalHook &hook()
{
    static ModalHook installed;
    return installed;
}

void centreOnOwner(QDialog &dialog)
{
    if (QWidget *owner = dialog.parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        // A window given its size keeps it; one laid out by a layout gets its natural size.
        if (!dialog.testAttribute(Qt::WA_Resized))
            dialog.adjustSize();
        dialog.move(frame.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
}

void callHookOnceUp(QDialog &dialog)
{
    if (!hook())
        return;
    // The call comes later, from the event loop, so the dialog may be closed or the hook removed
    // by then; both are checked again.
    QPointer<QDialog> guard(&dialog);
    QTimer::singleShot(0, &dialog, [guard] {
        if (guard && guard->isVisible() && hook())
            hook()(*guard);
    });
}

} // namespace

void setModalHook(ModalHook newHook)
{
    hook() = std::move(newHook);
}

int runModal(QDialog &dialog)
{
    centreOnOwner(dialog);
    callHookOnceUp(dialog);
    return dialog.exec();
}

int runOverOwner(QDialog &dialog, const std::function<void()> &shown)
{
    centreOnOwner(dialog);
    dialog.setWindowModality(Qt::NonModal);
    dialog.setResult(0);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.activateWindow();
    if (shown)
        shown();
    // `shown` may have closed the dialog already. finished is then past, and a quit sent to a loop
    // that is not yet running is lost, so exec() would wait forever.
    if (!dialog.isVisible())
        return dialog.result();
    callHookOnceUp(dialog);
    loop.exec(QEventLoop::DialogExec);
    return dialog.result();
}

} // namespace platform
