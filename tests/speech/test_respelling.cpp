#include "platform/espeakrespelling.h"
#include "round/announcements.h"

#include <QProcess>
#include <QtTest>

using platform::respelledForVoice;

namespace {

// What espeak-ng's own program makes of a text with the Dutch voice: its
// phonemes as `espeak-ng -v nl -x` prints them.
QString dutchPhonemes(const QString &text)
{
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("nl"), QStringLiteral("-x"),
                                               QStringLiteral("-q"), text});
    if (!espeak.waitForFinished(10000) || espeak.exitCode() != 0)
        qFatal("espeak-ng (package espeak-ng, scripts/install-deps.sh --tests) did not run: %s",
               qPrintable(espeak.errorString()));
    return QString::fromUtf8(espeak.readAllStandardOutput()).trimmed();
}

} // namespace

class RespellingTest : public QObject {
    Q_OBJECT

private slots:
    // Every letter of a call and the "/" as the Dutch voice says them, in
    // espeak-ng's phonemes: the way Dutch amateurs say them on the air.
    void eachSpellingWordSoundsAsOnTheAir_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("phonemes");
        const QList<QPair<QString, QString>> onTheAir = {
            {"A", "_!'Alfa:"},      {"B", "br'a:vo:"},   {"C", "tS'Arli"},      {"D", "d'Elta:"},
            {"E", "_!'Eko:"},       {"F", "f'OkstrOt"},  {"G", "Q'Olf"},        {"H", "ho:t'El"},
            {"I", "_!'Ind,ia:"},    {"J", "dZ'uli,Et"},  {"K", "k'ilo:"},       {"L", "l'ima:"},
            {"M", "m'Ajk"},         {"N", "no:v'Emb@r"}, {"O", "_!'OskAr"},     {"P", "p'a:pa:"},
            {"Q", "k'e:bEk"},       {"R", "r'o:me:,o:"}, {"S", "si'E2rra:"},    {"T", "t'ANo:"},
            {"U", "j'unif,Orm"},    {"V", "v'IktOr"},    {"W", "v#'Iski"},      {"X", "_!'Eksr'e:"},
            {"Y", "j'ENki"},        {"Z", "z'ulu"},      {"/", "str'o:k"},
        };
        for (const auto &[character, phonemes] : onTheAir)
            QTest::newRow(qPrintable(character + " " + ronde::spelledCall(character))) << character << phonemes;
    }
    void eachSpellingWordSoundsAsOnTheAir()
    {
        QFETCH(QString, character);
        QFETCH(QString, phonemes);
        const QString written = ronde::spelledCall(character);
        QCOMPARE(dutchPhonemes(respelledForVoice(written, "nl")), phonemes);
        // The voice variants are the same Dutch voice.
        QCOMPARE(respelledForVoice(written, "nl+f2"), respelledForVoice(written, "nl"));
    }

    void aWholeCallIsRespelledWordByWordAndOtherVoicesHearItAsWritten()
    {
        const QString written = ronde::checkInAnnouncement("PE1XYZ/M", "Mike");
        QCOMPARE(written, QStringLiteral("Papa Echo één X-ray Yankee Zulu stroke Mike, Mike"));
        QCOMPARE(respelledForVoice(written, "nl"), QStringLiteral("Papa Ekko één Eks-ree Jenki Zoeloe strook Maik, Maik"));
        QCOMPARE(respelledForVoice(written, "en"), written);
        // Only whole words: a name that merely begins like one stays.
        QCOMPARE(respelledForVoice("Echoes, Mikel, Sierras", "nl"), QStringLiteral("Echoes, Mikel, Sierras"));
        QCOMPARE(respelledForVoice("Nog vijf minuten", "nl"), QStringLiteral("Nog vijf minuten"));
    }
};

QTEST_GUILESS_MAIN(RespellingTest)
#include "test_respelling.moc"
