#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace history {

// What the exports need of the round on the sheet, asked when needed.
struct ShownRound {
    // Writes pending changes and gives the shown round's hidden id; -1 when
    // no stored round is shown.
    std::function<qint64()> writtenId;
    // The turn count of each slot ("" for none) while the round is live;
    // empty otherwise, turn counts of stored rounds being unknown.
    std::function<QStringList()> liveTurns;
    // The away marks ("Weg") of the slots while the round is live; empty
    // otherwise, the marks of stored rounds being unknown.
    std::function<QVector<bool>()> liveAway;
    // The station fields "Frequentie" and the band beside it, and the mode
    // chosen beside them.
    std::function<QString()> frequency;
    std::function<QString()> band;
    std::function<QString()> mode;
};

// Asks where to save, in the way of the program's other exports: the title
// "Opslaglocatie " with the proposed name, the home folder at first and the
// folder last used after that; the suffix is added when the name lacks it.
// Empty when cancelled.
QString chooseSaveFile(const QString &proposedName, const QString &filter, const QString &suffix);

} // namespace history
