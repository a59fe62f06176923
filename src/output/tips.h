#pragma once

#include <QStringList>

namespace output {

class Printer;

// The user tips as the tips window shows them: 28 lines.
QStringList tipsScreenLines();
// The same lines, each ended by CR LF, as the window's text.
QString tipsScreenText();
// The printed wording: 30 lines, a blank line being a single blank.
QStringList tipsPrintedLines();

// Prints the tips as one page: Verdana 8 from y 1500 at x 500, the first
// line bold. A failing printer operation throws PrinterFailure.
void printTips(Printer &printer);

} // namespace output
