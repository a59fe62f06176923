#pragma once

#include <QList>
#include <QString>

namespace platform {

// A word espeak-ng's Dutch voice says wrongly, and how it is written for
// that voice so that it sounds as Dutch amateurs say it on the air.
struct Respelling {
    QString written;
    QString forDutchVoice;
};

// The words of the spelling alphabet (and "stroke", the word for "/") that
// the Dutch voice reads as Dutch words or half English: "Mike" as "mieke",
// "Zulu" with the Dutch u, "X-ray" stressed on its end.
const QList<Respelling> &dutchVoiceRespellings();

// The text as the engine is given it for this voice: for a Dutch voice
// ("nl", "nl+f2" ...) every whole word of the list respelled, letter case
// as written; for any other voice the text unchanged.
QString respelledForVoice(const QString &text, const QString &voice);

} // namespace platform
