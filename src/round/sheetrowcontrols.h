#pragma once

#include <QString>
#include <QWidget>

namespace ronde {

// The sheet's rows, for helpers that find a row's controls under the sheet
// by their objectNames (Text1_0 ... Check2_29) instead of holding its arrays.
constexpr int SheetRowCount = 30;

template <typename Control = QWidget>
Control *sheetRowControl(const QWidget &sheet, const char *name, int row)
{
    return sheet.findChild<Control *>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(row));
}

} // namespace ronde
