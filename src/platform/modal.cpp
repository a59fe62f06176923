#include "platform/modal.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

ModalHook &hook()
{
    static ModalHook installed;
    return installed;
}

} // namespace

void setModalHook(ModalHook newHook)
{
    hook() = std::move(newHook);
}

int runModal(QDialog &dialog)
{
    if (QWidget *owner = dialog.parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        // A window given its size keeps it; one laid out by a layout gets its natural size.
        if (!dialog.testAttribute(Qt::WA_Resized))
            dialog.adjustSize();
        dialog.move(frame.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    if (hook()) {
        QPointer<QDialog> guard(&dialog);
        QTimer::singleShot(0, &dialog, [guard] {
            if (guard && hook())
                hook()(*guard);
        });
    }
    return dialog.exec();
}

} // namespace platform
