#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLatin1String>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

namespace history {

struct ExportRound;

// Frequency and band as the station fields hold them ("3.630" with "Mhz",
// "145,375" with "2m", "3630" with "kHz", "10,48955" with "GHz" ...), read for
// a logbook.
struct RadioFields {
    QString freqMhz;   // e.g. "3.63"; empty when unreadable
    QString band;      // ADIF band, e.g. "80m"; empty when unknown
};
RadioFields readRadioFields(const QString &frequency, const QString &band);
// The ADIF band of a frequency in MHz; empty outside the amateur bands.
QString bandOfMhz(double mhz);

// A mode the net controller can choose, with the names ADIF gives it.
struct NetMode {
    QString shown;     // as chosen in the window, e.g. "DSTAR" (short: the box beside the frequency is small)
    QString mode;      // ADIF MODE, e.g. "DIGITALVOICE"
    QString submode;   // ADIF SUBMODE, e.g. "DSTAR"; empty when none
};
// In the order offered; FM first, as most Dutch nets run FM on 2 m / 70 cm.
const QVector<NetMode> &netModes();
// The mode of a shown name; FM for an unknown or empty one.
NetMode netMode(const QString &shown);

// ADIF String fields are ASCII: accented letters lose their accent, ß
// becomes ss, Ø becomes O, Æ AE; a character without an ASCII form becomes
// "?"; line breaks and TABs become a blank.
QString asciiText(const QString &text);

// A Maidenhead locator of 4, 6 or 8 characters in ADIF's form; empty for
// any other text.
QString gridSquare(const QString &text);

// One ADI field: "<NAME:length>value", the length in bytes of the UTF-8 text.
QString adifField(const QString &name, const QString &value);

// What the contacts of an export share.
struct ContactContext {
    RadioFields radio;            // for rounds without facts of their own
    QString mode;                 // shown name, for rounds without facts of their own
    QTime usualStart;             // local time, for rounds without any stored time
};

// What became of the contacts, for the result message.
struct ContactCount {
    int written = 0;
    int usualStart = 0;   // got the usual start time
    int undated = 0;      // left out: their round has no readable date
    int withoutBand = 0;  // written without BAND or FREQ: the frequency could not be read
};

// One field of a contact: its ADIF name and its ASCII value.
struct AdifField {
    QLatin1String name;
    QString value;
};

// One contact as named fields; the *_INTL fields (the text as typed, where it
// differs from its ASCII form) only in ADX.
struct AdifContact {
    QVector<AdifField> fields;
    QVector<QPair<QByteArray, QString>> international;
};

// The GRIDSQUARE of each upper-case call, from the directory's locators
// (invalid ones left out).
QHash<QString, QString> gridSquares(const QHash<QString, QString> &grids);

// The contacts of a round: every participant but the controller himself.
// squares: from gridSquares().
QVector<AdifContact> roundContacts(const ExportRound &round, const QHash<QString, QString> &squares,
                                   const ContactContext &context, ContactCount *count);

QString adiHeader(const QDateTime &createdUtc, const QString &programVersion);
QByteArray adiRecords(const QVector<AdifContact> &contacts);
QString adxHeader(const QDateTime &createdUtc, const QString &programVersion);
QByteArray adxRecords(const QVector<AdifContact> &contacts);
QString adxFooter();

} // namespace history
