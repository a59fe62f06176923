#include "round/sheetaccessibility.h"

#include "round/sheetrowcontrols.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace ronde {

namespace {

// The heading's own text where it reads well aloud, else a plain word; the
// description keeps the heading as printed.
struct Column {
    const char *boxName;       // objectName prefix of the row's box
    const char *headingName;   // objectName of the column heading, or empty
    const char *spokenWord;    // used when the heading is not a word to say
};

const Column Columns[] = {
    {"Text1", "lblHeadCall", nullptr},
    {"Text2", "lblHeadNaam", nullptr},
    {"Text3", "lblHeadQth", nullptr},
    {"Text5", "lblHeadKm", "Afstand"},
    {"Text4", "lblHeadOnderwerp", "Onderwerp"},
    {"cmdBeurt", "", nullptr},
    {"Check1", "", nullptr},
    {"Check2", "", nullptr},
};

QString rowName(const QString &what, int row)
{
    return QStringLiteral("%1, rij %2").arg(what).arg(row + 1);
}

} // namespace

void nameSheetForScreenReaders(QWidget &sheet)
{
    for (const Column &column : Columns) {
        const auto *heading = *column.headingName
                                  ? sheet.findChild<QLabel *>(QLatin1String(column.headingName))
                                  : nullptr;
        for (int row = 0; row < SheetRowCount; ++row) {
            QWidget *control = sheetRowControl(sheet, column.boxName, row);
            if (!control)
                continue;
            QString word;
            if (column.spokenWord)
                word = QLatin1String(column.spokenWord);
            else if (heading)
                word = heading->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(control))
                word = button->text();   // "Beurt", "Weg", "Luisteren"
            control->setAccessibleName(rowName(word, row));
            if (heading && column.spokenWord)
                control->setAccessibleDescription(heading->text());
        }
    }
}

void sayWhetherPaused(QProgressBar &bar, bool paused)
{
    static const QString pausedWords = QStringLiteral("Tijd gepauzeerd. ");
    QString description = bar.accessibleDescription();
    if (description.startsWith(pausedWords))
        description.remove(0, pausedWords.size());
    bar.setAccessibleDescription(paused ? pausedWords + description : description);
}

} // namespace ronde
