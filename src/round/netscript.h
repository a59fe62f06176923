#pragma once

#include "round/roundvalue.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ronde {

// A placeholder of the net script ("{datum}") and what it is filled with,
// as the script window lists them.
struct ScriptPlaceholder {
    QString name;      // without braces, lower case
    QString meaning;   // in Dutch, for the list beside the editor
};
const QVector<ScriptPlaceholder> &scriptPlaceholders();

// One piece of a filled script: text as written, a placeholder's value, or
// a placeholder the program does not know, kept as written.
struct ScriptPart {
    enum class Kind { Text, Filled, Unknown };
    Kind kind = Kind::Text;
    QString text;
};

// The script with each "{name}" of a known placeholder replaced by its value
// (names compare without letter case). An unknown name stays as written and
// is a part of its own; braces that hold no name ("{}", "{ a }", a lone "{")
// are plain text.
QVector<ScriptPart> fillNetScript(const QString &script, const QHash<QString, QString> &values);
QString joinedText(const QVector<ScriptPart> &parts);
// The unknown placeholders of a script, as written, each once, in order.
QStringList unknownPlaceholders(const QVector<ScriptPart> &parts);

// What the placeholders are filled from.
struct ScriptSources {
    RoundValue round;
    int roundNumber = 0;
    QDateTime now;      // local time
    QDateTime utcNow;   // the same moment in UTC; when null, now converted
    QString stationCall, location, frequency, band;   // the station fields
    QStringList firstTimers;   // calls in the round for the first time, in slot order
};
// The value of every placeholder. A list without calls reads "geen".
QHash<QString, QString> scriptValues(const ScriptSources &sources);

// The script a new program folder starts with.
QString defaultNetScript();

} // namespace ronde
