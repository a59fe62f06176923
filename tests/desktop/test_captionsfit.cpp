/*
 * Opens each window of the catalogue, keeps a picture of it and fails with a list of its captions
 * that are cut off. A separate test checks the font the main window really got, because captions
 * measured in a face of other proportions would prove little. Both work on one fake platform and
 * one catalogue, which live for the whole run.
 */
#include "fakeplatform.h"
#include "grabs.h"
#include "screenchecks.h"
#include "windowcatalogue.h"

#include <QFontInfo>
#include <QtTest>

// Run by CTest at 100 %, 150 % and 200 % and once without Verdana or its
// twin installed: every caption fits at each.
class CaptionsFitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakePlatform> fake;
    std::unique_ptr<WindowCatalogue> windows;

private slots:
    void initTestCase()
    {
        fake = std::make_unique<testsupport::FakePlatform>();
        windows = std::make_unique<WindowCatalogue>();
    }
    void cleanupTestCase()
    {
        // The windows go before the platform, the reverse of the order in which they were made.
        windows.reset();
        fake.reset();
    }

    void theProgramsFontIsVerdanaOrAMetricTwin()
    {
        QWidget *main = windows->open(QStringLiteral("frmMain"));
        // QFontInfo gives the family in use after substitution, where QFont would only repeat the
        // one asked for.
        const QString family = QFontInfo(main->font()).family();
        const QStringList twins = {QStringLiteral("Verdana"), QStringLiteral("Veranda"), QStringLiteral("DejaVu Sans"),
                                   QStringLiteral("Bitstream Vera Sans")};
        QVERIFY2(twins.contains(family), qPrintable(family));
    }

    void everyCaptionFits_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &name : WindowCatalogue::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyCaptionFits()
    {
        QFETCH(QString, window);
        QWidget *shown = windows->open(window);
        const qreal scale = shown->devicePixelRatioF();
        // Saved before the check, so a failing window leaves a picture too. At a scale of 1.5 the
        // name becomes, for instance, frmMain-150-DejaVuSans.
        keepPicture(shown, QStringLiteral("%1-%2-%3").arg(window).arg(qRound(scale * 100))
                               .arg(QFontInfo(shown->font()).family().remove(QLatin1Char(' '))));
        const QStringList clipped = clippedCaptions(shown);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(CaptionsFitTest)
#include "test_captionsfit.moc"
