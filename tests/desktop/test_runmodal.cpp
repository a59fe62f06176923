/*
 * Runs dialogs through platform::runModal and reads their size from inside the modal hook. The
 * hook notes the size and rejects the dialog, so no user is needed to end it; it has to be set
 * before runModal is called.
 */
#include "platform/modal.h"
#include "platform/twips.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Windows shown over their owner keep the size they were given; a window
// laid out by a layout takes the size its layout asks for.
class RunModalTest : public QObject {
    Q_OBJECT

private slots:
    // The hooks capture a test's locals by reference, so none may stay set once that test has
    // returned.
    void cleanup() { platform::setModalHook({}); }

    void aWindowGivenItsSizeKeepsIt()
    {
        QWidget owner;
        owner.resize(800, 600);
        QDialog dialog(&owner);
        auto *canvas = new QWidget(&dialog);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(canvas);
        (new QLabel(QStringLiteral("Call:"), canvas))->setGeometry(platform::twRect(120, 150, 1340, 285));
        // The label is placed by hand and gives the layout no size to ask for; fitted to its
        // layout, this dialog would shrink to little more than margins.
        dialog.resize(platform::tw(6435), platform::tw(7185));
        QSize seen;
        platform::setModalHook([&](QDialog &d) {
            seen = d.size();
            d.reject();
        });
        platform::runModal(dialog);
        QCOMPARE(seen, QSize(platform::tw(6435), platform::tw(7185)));
    }

    void aLaidOutWindowTakesItsNaturalSize()
    {
        QWidget owner;
        owner.resize(800, 600);
        QDialog dialog(&owner);
        auto *layout = new QVBoxLayout(&dialog);
        auto *button = new QPushButton(QStringLiteral("Nieuwe Ronde"));
        button->setMinimumSize(300, 120);
        layout->addWidget(button);
        QSize seen;
        platform::setModalHook([&](QDialog &d) {
            seen = d.size();
            d.reject();
        });
        platform::runModal(dialog);
        QVERIFY(seen.width() >= 300 && seen.height() >= 120);
        QCOMPARE(seen, dialog.sizeHint());
    }
};

QTEST_MAIN(RunModalTest)
#include "test_runmodal.moc"
