/*
 * Works out who regularly attends from the stored rounds, and reads and writes the rule for it.
 * findRegulars() counts attendance over a window of recent rounds, notCheckedIn() takes away the
 * calls already present, and regularLine() words what is left. Calls are compared in the form
 * normalCall() gives them, which findRegulars() also puts into its results.
 */
#include "history/regulars.h"

#include "settings/settingsfiles.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace history {

namespace {

QString normalCall(const QString &call) { return call.trimmed().toUpper(); }

bool holdsACall(const store::RoundCalls &round)
{
    return std::any_of(round.calls.cbegin(), round.calls.cend(),
                       [](const QString &call) { return !call.trimmed().isEmpty(); });
}

} // namespace

QVector<RegularStation> findRegulars(const QVector<store::RoundCalls> &rounds, qint64 skipRoundId,
                                     const QString &controllerCall, const RegularsRule &rule)
{
    QHash<QString, int> attended;
    int window = 0;
    // Walks back from the newest round. Skipped and empty rounds do not use up the window, so it
    // reaches further back for them; it ends up smaller than lastRounds only when the history runs
    // out.
    for (auto round = rounds.crbegin(); round != rounds.crend() && window < rule.lastRounds; ++round) {
        if (round->id == skipRoundId || !holdsACall(*round))
            continue;
        ++window;
        QSet<QString> inRound;   // a call twice in one round counts once
        for (const QString &call : round->calls) {
            const QString normal = normalCall(call);
            if (!normal.isEmpty() && !inRound.contains(normal)) {
                inRound.insert(normal);
                ++attended[normal];
            }
        }
    }
    const QString controller = normalCall(controllerCall);
    QVector<RegularStation> regulars;
    for (auto it = attended.cbegin(); it != attended.cend(); ++it) {
        // With the rule 3 of 8, a call seen in 3 rounds is listed and one seen in 2 is not. An
        // empty controller call leaves nobody out, as empty calls were never counted.
        if (it.value() >= rule.minRounds && it.key() != controller)
            regulars.append({it.key(), it.value(), window});
    }
    // The hash has no dependable order. Its keys are unique, so comparing the call on a tie
    // settles the order completely.
    std::sort(regulars.begin(), regulars.end(), [](const RegularStation &a, const RegularStation &b) {
        return a.rounds != b.rounds ? a.rounds > b.rounds : a.call < b.call;
    });
    return regulars;
}

QVector<RegularStation> notCheckedIn(const QVector<RegularStation> &regulars, const QStringList &calls)
{
    QSet<QString> present;
    for (const QString &call : calls)
        present.insert(normalCall(call));
    QVector<RegularStation> missing;
    for (const RegularStation &station : regulars) {
        // station.call is not normalised here; it must come in trimmed and in upper case, as
        // findRegulars() delivers it.
        if (!present.contains(station.call))
            missing.append(station);
    }
    return missing;
}

QString regularLine(const RegularStation &station, const QString &name)
{
    const QString count = QStringLiteral("%1 van %2").arg(station.rounds).arg(station.window);
    const QString trimmedName = name.trimmed();
    // The arg() with several strings fills all places in one pass, so a "%1" inside a name is left
    // as it is.
    return trimmedName.isEmpty() ? QStringLiteral("%1  %2").arg(station.call, count)
                                 : QStringLiteral("%1  %2  %3").arg(station.call, trimmedName, count);
}

RegularsSettings readRegularsSettings(const QString &folder)
{
    RegularsSettings settings;
    const QStringList lines = settings::readSettingsLines(QDir(folder).filePath(RegularsSettingsFileName));
    bool leastOk = false, lastOk = false;
    const int least = lines.value(0).trimmed().toInt(&leastOk);
    const int last = lines.value(1).trimmed().toInt(&lastOk);
    // The two numbers are taken together or not at all: "5" with "4" keeps the default 3 of 8. A
    // missing line reads as empty text, fails toInt() and has the same result.
    if (leastOk && lastOk && least >= 1 && last >= 1 && least <= last && last <= 100)
        settings.rule = {least, last};
    // Anything but "0" means shown, a missing third line included.
    settings.shown = lines.value(2).trimmed() != QLatin1String("0");
    return settings;
}

bool writeRegularsSettings(const QString &folder, const RegularsSettings &settings, QString *reason)
{
    return settings::writeSettingsLines(QDir(folder).filePath(RegularsSettingsFileName),
                                        {QString::number(settings.rule.minRounds),
                                         QString::number(settings.rule.lastRounds),
                                         settings.shown ? QStringLiteral("1") : QStringLiteral("0")},
                                        reason);
}

} // namespace history
