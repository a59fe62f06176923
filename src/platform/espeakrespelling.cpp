/*
 * Rewrites certain words in a text so that a Dutch voice pronounces them as intended.
 * respelledForVoice first checks the voice name, then finds the listed words with one regular
 * expression and copies the text piece by piece with the replacements put in. The table supplies
 * both the search pattern and the replacements, so a new entry needs no other change.
 */
#include "platform/espeakrespelling.h"

#include <QRegularExpression>
#include <QStringList>

namespace platform {

const QList<Respelling> &dutchVoiceRespellings()
{
    static const QList<Respelling> respellings = {
        {QStringLiteral("Charlie"), QStringLiteral("Tsjarli")},   // stressed on its first syllable
        {QStringLiteral("Echo"), QStringLiteral("Ekko")},         // a k, not the Dutch ch
        {QStringLiteral("Juliett"), QStringLiteral("Djoeliët")},
        {QStringLiteral("Mike"), QStringLiteral("Maik")},
        {QStringLiteral("Quebec"), QStringLiteral("Kebek")},
        {QStringLiteral("Romeo"), QStringLiteral("Romeeo")},
        {QStringLiteral("Sierra"), QStringLiteral("Sieërra")},
        {QStringLiteral("Uniform"), QStringLiteral("Joeniform")},
        {QStringLiteral("Whiskey"), QStringLiteral("Wiski")},
        {QStringLiteral("X-ray"), QStringLiteral("Eks-ree")},
        {QStringLiteral("Yankee"), QStringLiteral("Jenki")},
        {QStringLiteral("Zulu"), QStringLiteral("Zoeloe")},
        {QStringLiteral("stroke"), QStringLiteral("strook")},
    };
    return respellings;
}

QString respelledForVoice(const QString &text, const QString &voice)
{
    // Accepts "nl" itself and variants such as "nl+f2"; "nl-be" or an empty name leaves the text
    // untouched.
    if (voice != QLatin1String("nl") && !voice.startsWith(QLatin1String("nl+")))
        return text;
    static const QRegularExpression words = [] {
        QStringList alternatives;
        for (const Respelling &respelling : dutchVoiceRespellings())
            alternatives << QRegularExpression::escape(respelling.written);
        // Whole words only: a name such as "Echoes" stays as it is.
        return QRegularExpression(QStringLiteral("(?<![\\w-])(%1)(?![\\w-])").arg(alternatives.join(QLatin1Char('|'))),
                                  QRegularExpression::UseUnicodePropertiesOption);
    }();
    // For "Mike, Echo" the first match adds "Maik" and sets from to 4, the second adds ", " and
    // "Ekko" and sets it to 10, and nothing remains for the tail.
    QString result;
    qsizetype from = 0;
    for (auto match = words.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        result += QStringView(text).mid(from, found.capturedStart() - from);
        // Matching is case-sensitive in the pattern and here, so "mike" stays as written and a
        // match always finds its entry.
        for (const Respelling &respelling : dutchVoiceRespellings())
            if (respelling.written == found.captured(1))
                result += respelling.forDutchVoice;
        from = found.capturedEnd();
    }
    result += QStringView(text).mid(from);
    return result;
}

} // namespace platform
