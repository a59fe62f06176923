/*
 * Checks the tips window against a printer that only records, so nothing reaches paper. The
 * recording printer is made once and shared by the tests; its operations are cleared before each
 * test, because counts and texts are compared exactly. Tests that only look or click build the
 * window directly, while the closing test goes through the modal call and acts from inside a hook.
 */
#include "fakeplatform.h"
#include "output/frmTip.h"
#include "output/printerservice.h"
#include "output/recordingprinter.h"
#include "output/tips.h"
#include "platform/modal.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace output;

class FrmTipTest : public QObject {
    Q_OBJECT

    PrinterService printers;
    RecordingPrinter *recording = nullptr;

private slots:
    void initTestCase() { recording = &printers.emplace<RecordingPrinter>(QStringLiteral("Kantoor")); }

    void init() { recording->operations.clear(); }
    void cleanup() { platform::setModalHook({}); }

    void showsTheScreenText()
    {
        frmTip window(printers);
        QCOMPARE(window.objectName(), QStringLiteral("frmTip"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Handige gebruikers tips. Netvoerder"));
        QCOMPARE(window.Command1->text(), QStringLiteral("Print"));
        QCOMPARE(window.cmdOK->text(), QStringLiteral("OK"));
        QVERIFY(window.cmdOK->isDefault());
        QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));

        QStringList shown = window.textbox1->toPlainText().split(QLatin1Char('\n'));
        // The text ends with a line break, so the split leaves one empty string at the end; it is
        // taken off before the lines are compared.
        QCOMPARE(shown.takeLast(), QString());   // the last line ends too
        QCOMPARE(shown, tipsScreenLines());
    }

    void printPrintsThePrintedWordingWithoutMessages()
    {
        testsupport::FakePlatform fake;
        frmTip window(printers);
        window.Command1->click();
        QCOMPARE(recording->documentCount(), 1);
        QCOMPARE(recording->texts(), tipsPrintedLines());
        QVERIFY(fake.dialogs.messages.isEmpty());
    }

    void failingPrinterIsNotReported()
    {
        testsupport::FakePlatform fake;
        frmTip window(printers);
        // Index 0 makes the first printer operation fail, so the click has to get past the error
        // without a message.
        recording->failAt(0, {PrinterErrorNumber, QStringLiteral("Printerfout")});
        window.Command1->click();
        QVERIFY(fake.dialogs.messages.isEmpty());
    }

    void okAndEscapeClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter in the text presses OK") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }

    void okAndEscapeClose()
    {
        QFETCH(int, key);
        bool wasVisible = false;
        // The modal call blocks, so the key must be sent from the hook; without it the test would
        // have no way to close the window.
        platform::setModalHook([&](QDialog &dialog) {
            wasVisible = dialog.isVisible();
            QTest::keyClick(static_cast<frmTip &>(dialog).textbox1, Qt::Key(key));
        });
        showTips(printers, nullptr);   // returns once the window closed
        QVERIFY(wasVisible);
        QVERIFY(recording->operations.isEmpty());
    }
};

QTEST_MAIN(FrmTipTest)
#include "test_frmtip.moc"
