#include "app/frmMain.h"
#include "app/screenfit.h"
#include "demofolder.h"
#include "fakeplatform.h"
#include "maincontrols.h"
#include "grabs.h"
#include "programfixture.h"
#include "sheetcontrols.h"
#include "screenchecks.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::Program;

namespace {

// The main window's designed inner size: 18810 x 13995 twips less the frame.
const QSize Designed(1246, 899);

QRect onScreen(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

// The main window on the screen it is shown on: on a laptop screen every
// control can be brought into view whole; on a large screen it is the
// designed window. Run on a real X display of the size NETVOERDER_SCREEN
// names (screenfit_test.sh starts one with a window manager).
class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void sizesForAScreen_data()
    {
        QTest::addColumn<QSize>("free");
        QTest::addColumn<QSize>("inner");
        const int bar = 15;
        QTest::newRow("large screen: as designed") << QSize(1912, 1046) << Designed;
        QTest::newRow("exactly the design") << Designed << Designed;
        QTest::newRow("1366x768: lower, room for the bar") << QSize(1358, 734) << QSize(1246 + bar, 734);
        QTest::newRow("1280x720: lower, room for the bar") << QSize(1272, 686) << QSize(1246 + bar, 686);
        QTest::newRow("narrow and low") << QSize(1024, 600) << QSize(1024, 600);
        QTest::newRow("only too narrow") << QSize(1200, 1000) << QSize(1200, 899 + bar);
    }
    void sizesForAScreen()
    {
        QFETCH(QSize, free);
        QFETCH(QSize, inner);
        QCOMPARE(app::fittedInnerSize(Designed, free, 15), inner);
    }

    void everyControlCanBeSeenWhole()
    {
        const QString wanted = qEnvironmentVariable("NETVOERDER_SCREEN");
        if (wanted.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X display of a given size (screenfit_test.sh)");
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect screenArea = screen->geometry();
        QCOMPARE(QStringLiteral("%1x%2").arg(screenArea.width()).arg(screenArea.height()), wanted);

        QTemporaryDir dir;
        QCOMPARE(demo::writeDemoFolder(dir.path()), QString());
        testsupport::FakePlatform fakes;
        Program program(dir.path());
        app::frmMain &w = program.quietWindow();
        w.rounds().moveLast();
        w.show();
        // A real X server with a window manager, on a machine that runs many tests
        // at once: the first map may take longer than the toolkit's 5 s.
        QVERIFY(QTest::qWaitForWindowExposed(&w, 60000));
        // Let the window manager put its frame around the window.
        QTest::qWait(500);

        auto *scroller = w.findChild<QScrollArea *>(QStringLiteral("sheetScroller"));
        QVERIFY(scroller);
        QVERIFY2(screenArea.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4 on a %5 screen")
                                .arg(w.frameGeometry().x()).arg(w.frameGeometry().y())
                                .arg(w.frameGeometry().width()).arg(w.frameGeometry().height()).arg(wanted)));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const bool large = screen->availableGeometry().height() >= 1000;
        if (large) {
            // As designed: the designed size and nothing to scroll.
            QCOMPARE(w.size(), Designed);
            QVERIFY(!scroller->verticalScrollBar()->isVisible());
            QVERIFY(!scroller->horizontalScrollBar()->isVisible());
        }
        keepPicture(&w, QStringLiteral("frmMain-") + wanted);

        QStringList outside;
        int checked = 0;
        const QList<QWidget *> controls = scroller->widget()->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_"))
                || !control->isVisibleTo(&w))
                continue;
            const QRect view = onScreen(scroller->viewport());
            QRect rect;
            if (control->height() > view.height() - 16) {
                // The sheet's frame is taller than a laptop's view: its
                // caption is what must be seen.
                scroller->verticalScrollBar()->setValue(0);
                QCoreApplication::processEvents();
                rect = onScreen(control);
                rect.setHeight(control->fontMetrics().height());
            } else {
                // Scrolled to as a person would, until the whole control shows.
                const QRect shown(control->mapTo(scroller->widget(), QPoint(0, 0)), control->size());
                scroller->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 8,
                                        shown.height() / 2 + 8);
                QCoreApplication::processEvents();
                rect = onScreen(control);
            }
            if (!view.contains(rect) || !screenArea.contains(rect))
                outside << QStringLiteral("%1 at %2,%3 %4x%5 (view %6,%7 %8x%9)")
                               .arg(control->objectName()).arg(rect.x()).arg(rect.y()).arg(rect.width())
                               .arg(rect.height()).arg(view.x()).arg(view.y()).arg(view.width()).arg(view.height());
            ++checked;
        }
        QVERIFY(checked > 200);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
        // The menu bar stays on screen whole, each of its items too.
        QVERIFY(screenArea.contains(onScreen(w.menuBar())));
        for (QAction *item : w.menuBar()->actions())
            QVERIFY2(onScreen(w.menuBar()).contains(w.menuBar()->actionGeometry(item).translated(
                         w.menuBar()->mapToGlobal(QPoint(0, 0)))),
                     qPrintable(item->text()));
        // The net's status: on a laptop in a strip under the sheet, in view
        // at the top and at the bottom of the sheet; on a large screen where
        // it was designed, on the page.
        const QStringList status = {"lblSaveNotice", "Label5", "ProgressBar1", "Data1"};
        w.findChild<QLabel *>("lblSaveNotice")->setText("Ronde nog niet opgeslagen");
        w.findChild<QLabel *>("lblSaveNotice")->show();
        for (const QString &name : status) {
            QWidget *control = w.findChild<QWidget *>(name);
            QVERIFY2(scroller->widget()->isAncestorOf(control) == large, qPrintable(name));
            if (large)
                continue;
            for (int end : {0, scroller->verticalScrollBar()->maximum()}) {
                scroller->verticalScrollBar()->setValue(end);
                QCoreApplication::processEvents();
                QVERIFY2(control->isVisible() && onScreen(&w).contains(onScreen(control))
                             && screenArea.contains(onScreen(control))
                             && !onScreen(scroller->viewport()).intersects(onScreen(control)),
                         qPrintable(QStringLiteral("%1 at %2,%3 scrolled to %4").arg(name)
                                        .arg(onScreen(control).x()).arg(onScreen(control).y()).arg(end)));
            }
        }
        if (!large)
            QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
        w.findChild<QLabel *>("lblSaveNotice")->hide();
        QStringList cut = clippedCaptions(&w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));

        // The bottom of the sheet, scrolled to, as a person sees it.
        scroller->ensureWidgetVisible(testsupport::progressBar(w), 0, 0);
        QCoreApplication::processEvents();
        const QString shots = qEnvironmentVariable("NETVOERDER_GRAB_DIR");
        if (!shots.isEmpty()) {
            scroller->verticalScrollBar()->setValue(0);
            QTest::qWait(200);
            screen->grabWindow(0).save(QDir(shots).filePath(QStringLiteral("screen-%1-top.png").arg(wanted)));
            scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
            QTest::qWait(200);
            screen->grabWindow(0).save(QDir(shots).filePath(QStringLiteral("screen-%1-bottom.png").arg(wanted)));
        }
    }

    void theFocusedControlScrollsIntoViewAndADialogLeavesItBe()
    {
        if (qEnvironmentVariable("NETVOERDER_SCREEN").isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X display of a given size (screenfit_test.sh)");
        QTemporaryDir dir;
        testsupport::FakePlatform fakes;
        Program program(dir.path());
        app::frmMain &w = program.quietWindow();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 60000));
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        auto *scroller = w.findChild<QScrollArea *>(QStringLiteral("sheetScroller"));
        for (QWidget *control : {static_cast<QWidget *>(testsupport::sheetBox(w, "Text4", 29)),
                                 static_cast<QWidget *>(testsupport::headerBox(w, "txtGroepsCall"))}) {
            control->setFocus();
            QCoreApplication::processEvents();
            QVERIFY2(onScreen(scroller->viewport()).contains(onScreen(control)),
                     qPrintable(QStringLiteral("%1, scrolled to %2 of %3, focus on %4")
                                    .arg(control->objectName())
                                    .arg(scroller->verticalScrollBar()->value())
                                    .arg(scroller->verticalScrollBar()->maximum())
                                    .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                     : QStringLiteral("none"))));
        }

        // After a dialog, and when the add button gets the keyboard back after
        // a check-in series, the sheet stays where the controller left it.
        testsupport::sheetBox(w, "Text4", 29)->setFocus();
        QCoreApplication::processEvents();
        const int left = scroller->verticalScrollBar()->value();
        if (scroller->verticalScrollBar()->maximum() == 0)
            return;   // the whole sheet fits this screen: nothing scrolls
        QVERIFY(left > 0);
        {
            QDialog dialog(&w);
            QTimer::singleShot(300, &dialog, &QDialog::accept);
            dialog.exec();
        }
        QTRY_VERIFY(w.isActiveWindow());
        QTest::qWait(200);
        QCOMPARE(scroller->verticalScrollBar()->value(), left);
        testsupport::mainButton(w, "Command1")->setFocus(Qt::ActiveWindowFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(scroller->verticalScrollBar()->value(), left);
    }
};

QTEST_MAIN(ScreenFitTest)
#include "test_screenfit.moc"
