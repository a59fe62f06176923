#include "output/netscriptprintout.h"

#include "output/printer.h"

#include <QStringList>

namespace output {

namespace {

constexpr int Left = 900;
constexpr int Top = 900;
constexpr int TextWidth = 10200;   // A4 portrait less its margins, in twips
constexpr int Bottom = 15600;

// The text's lines as printed at the current font: each wrapped between
// words at the width (a word longer than the width goes on a line of its own).
QStringList wrapped(Printer &printer, const QString &text)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && printer.textWidth(longer) > TextWidth) {
                lines.append(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.append(line.isEmpty() ? QStringLiteral(" ") : line);
    }
    return lines;
}

} // namespace

void printNetScript(Printer &printer, const QString &title, const QString &text)
{
    printer.setOrientation(PageOrientation::Portrait);
    printer.setFontName(QStringLiteral("verdana"));
    printer.setForeColor(Qt::black);
    printer.setFontBold(true);
    printer.setFontSize(12);
    printer.setCurrentY(Top);
    printer.setCurrentX(Left);
    printer.print(title);
    printer.setCurrentX(Left);
    printer.print(QStringLiteral(" "));
    const int textTop = printer.currentY();

    printer.setFontBold(false);
    QStringList lines;
    for (double points : {10.0, 9.0, 8.0, 7.0}) {
        printer.setFontSize(points);
        lines = wrapped(printer, QString(text).remove(QLatin1Char('\r')));
        // A line of Verdana takes about a quarter more than its size
        // (20 twips a point).
        if (lines.size() * points * 25 <= Bottom - textTop)
            break;
    }
    printer.setCurrentY(textTop);
    for (const QString &line : lines) {
        if (printer.currentY() > Bottom) {
            printer.setCurrentX(Left);
            printer.print(QStringLiteral("…"));
            break;
        }
        printer.setCurrentX(Left);
        printer.print(line);
    }
    printer.endDoc();
}

} // namespace output
