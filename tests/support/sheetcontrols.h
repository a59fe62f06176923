#pragma once

// The controls of the round sheet, found by objectName ("Text1_3") as a
// user finds them by sight, never through the window's members.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

namespace testsupport {

template<typename Control>
Control *sheetControl(const QWidget &window, const char *name, int row)
{
    auto *control = window.findChild<Control *>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(row));
    Q_ASSERT_X(control, "sheetControl", name);
    return control;
}

// Text1 (call), Text2 (name), Text3 (QTH), Text4 (remark), Text5 (distance).
inline QLineEdit *sheetBox(const QWidget &window, const char *name, int row)
{
    return sheetControl<QLineEdit>(window, name, row);
}
inline QPushButton *turnButton(const QWidget &window, int row)
{
    return sheetControl<QPushButton>(window, "cmdBeurt", row);
}
// Check1 ("Weg") or Check2 ("Luisteren").
inline QCheckBox *markBox(const QWidget &window, const char *name, int row)
{
    return sheetControl<QCheckBox>(window, name, row);
}
inline QLabel *rowLabel(const QWidget &window, int row)
{
    return sheetControl<QLabel>(window, "Label6", row);
}
inline std::array<QLineEdit *, 30> callBoxes(const QWidget &window)
{
    std::array<QLineEdit *, 30> boxes{};
    for (int row = 0; row < 30; ++row)
        boxes[row] = sheetBox(window, "Text1", row);
    return boxes;
}
// The call, name, QTH, distance and remark boxes and the turn button of a row.
inline std::array<QWidget *, 6> rowColouredControls(const QWidget &window, int row)
{
    return {sheetBox(window, "Text1", row), sheetBox(window, "Text2", row), sheetBox(window, "Text3", row),
            sheetBox(window, "Text5", row), sheetBox(window, "Text4", row), turnButton(window, row)};
}

} // namespace testsupport
