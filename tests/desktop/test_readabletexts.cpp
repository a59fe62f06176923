/*
 * Opens windows from the catalogue under a light and a dark application palette and checks the
 * colours their controls end up with. The palette is set on the application before a window is
 * opened, so the window is built with it in force. One test crosses both palettes with the
 * catalogue's names; the others look at chosen controls of the main window and the start choice.
 * The application palette outlives a test, so cleanup puts it back, and init makes a new fake
 * platform for each run.
 */
#include "fakeplatform.h"
#include "maincontrols.h"
#include "grabs.h"
#include "screenchecks.h"
#include "windowcatalogue.h"

#include "app/frmMain.h"
#include "platform/contrast.h"
#include "sheetcontrols.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

namespace {

// A dark desktop palette as Plasma's "Breeze Dark" hands it to programs.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(32, 35, 38), text(252, 252, 252), base(20, 22, 24), button(41, 44, 48),
        disabled(110, 113, 115);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(29, 31, 34));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 255, 255));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::ToolTipBase, button);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
    p.setColor(QPalette::Light, QColor(64, 69, 76));
    p.setColor(QPalette::Midlight, QColor(52, 56, 62));
    p.setColor(QPalette::Mid, QColor(30, 32, 35));
    p.setColor(QPalette::Dark, QColor(16, 17, 19));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // The calls above name no colour group and so fill Active, Inactive and Disabled alike. This
    // loop has to come after them: run earlier, its grey would be overwritten by the ordinary text
    // colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

// Any name other than "dark" gives the style's standard palette, so a misspelt name would quietly
// test the light colours.
QPalette paletteNamed(const QString &name)
{
    return name == QLatin1String("dark") ? darkPalette() : QApplication::style()->standardPalette();
}

} // namespace

class ReadableTextsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakePlatform> fake;

private slots:
    void init() { fake = std::make_unique<testsupport::FakePlatform>(); }
    void cleanup()
    {
        // QtTest runs this after a failed check too, and after each data row, so a dark palette
        // can't leak into the next run.
        fake.reset();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    void everyTextStandsOut_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("window");
        // Rows are named palette first, then a space and the window; that name picks out a single
        // row on the command line.
        for (const QString &palette : {QStringLiteral("light"), QStringLiteral("dark")})
            for (const QString &name : WindowCatalogue::names())
                QTest::newRow(qPrintable(palette + QLatin1Char(' ') + name)) << palette << name;
    }
    void everyTextStandsOut()
    {
        QFETCH(QString, palette);
        QFETCH(QString, window);
        QApplication::setPalette(paletteNamed(palette));
        WindowCatalogue windows;
        QWidget *shown = windows.open(window);
        // The picture comes before the check because a failing QVERIFY2 leaves the function at
        // once.
        keepPicture(shown, window + QLatin1Char('-') + palette);
        const QStringList unreadable = unreadableTexts(shown);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }

    // The design's colours stay, dark palette or not.
    void fixedColoursStay_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }
    void fixedColoursStay()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(paletteNamed(palette));
        WindowCatalogue windows;
        // The cast is unchecked, so the catalogue must go on giving an app::frmMain for this name.
        auto *main = static_cast<app::frmMain *>(windows.open(QStringLiteral("frmMain")));
        QCOMPARE(testsupport::sheetBox(*main, "Text1", 0)->palette().color(QPalette::Text), QColor(192, 0, 0));
        QCOMPARE(testsupport::sheetBox(*main, "Text1", 1)->palette().color(QPalette::Text), QColor(192, 0, 0));   // on the active row
        QCOMPARE(testsupport::headerBox(*main, "txtRondeNR")->palette().color(QPalette::Text), QColor(255, 0, 0));
        // The yellow is looked up under Button for a control that paints its background with that
        // role; for the others Base is read, whatever their own role is.
        for (QWidget *w : testsupport::rowColouredControls(*main, 1))
            QCOMPARE(w->palette().color(w->backgroundRole() == QPalette::Button ? QPalette::Button : QPalette::Base),
                     QColor(255, 255, 192));
        // The expected colour is read from the application palette and so differs per data row:
        // under "dark" it is 20, 22, 24.
        QCOMPARE(testsupport::turnButton(*main, 0)->palette().color(QPalette::Button),
                 QApplication::palette().color(QPalette::Base));
    }

    void theActiveRowReadsDarkOnYellowInADarkPalette()
    {
        QApplication::setPalette(darkPalette());
        WindowCatalogue windows;
        auto *main = static_cast<app::frmMain *>(windows.open(QStringLiteral("frmMain")));
        // Black can't come from the palette here, whose text is 252, 252, 252: the row itself must
        // have set it, along with its yellow background.
        QCOMPARE(testsupport::sheetBox(*main, "Text2", 1)->palette().color(QPalette::Text), QColor(0, 0, 0));
        QCOMPARE(testsupport::turnButton(*main, 1)->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
        // The row that lost the turn follows the system again.
        QCOMPARE(testsupport::sheetBox(*main, "Text2", 2)->palette().color(QPalette::Text), QColor(252, 252, 252));
        // These numbers repeat Text and Base from darkPalette, so a change there has to be made
        // here as well.
        QCOMPARE(testsupport::sheetBox(*main, "Text2", 2)->palette().color(QPalette::Base), QColor(20, 22, 24));
    }

    // The start choice's question is disabled so that it takes no clicks,
    // but it is the question the user must read.
    void theStartChoiceQuestionReads_data() { fixedColoursStay_data(); }
    void theStartChoiceQuestionReads()
    {
        QFETCH(QString, palette);
        QApplication::setPalette(paletteNamed(palette));
        WindowCatalogue windows;
        QWidget *choice = windows.open(QStringLiteral("frmNewOld"));
        auto *question = choice->findChild<QLabel *>(QStringLiteral("Label1"));
        // The check below reads the Disabled colour, which is the one painted only while the label
        // is disabled.
        QVERIFY(!question->isEnabled());
        QVERIFY(platform::contrastRatio(question->palette().color(QPalette::Disabled, QPalette::WindowText),
                                        choice->palette().color(QPalette::Window))
                >= platform::ReadableContrast);
    }
};

QTEST_MAIN(ReadableTextsTest)
#include "test_readabletexts.moc"
