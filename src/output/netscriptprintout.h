#pragma once

#include <QString>

namespace output {

class Printer;

// Prints a filled net script on one page: the title in bold, then the text
// in Verdana 10, each line wrapped at the page's width. A text too long for
// the page is printed smaller (down to 7 points); what still does not fit
// is left off after a line "…". A failing printer operation throws
// PrinterFailure.
void printNetScript(Printer &printer, const QString &title, const QString &text);

} // namespace output
