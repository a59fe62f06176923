#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

namespace directory {

// One line of the list of several search results, in columns for a fixed
// font: the station's position (at least four digits), the callsign cut to
// seven characters, the name cut to 22, and the place in upper case, e.g.
// "0012 | PA3ABC  | JAN                    | UTRECHT".
// The texts may come in any encoding Qt views (e.g. UTF-8 straight from the file).
QString resultLine(int position, QAnyStringView call, QAnyStringView naam, QAnyStringView qth);
// The fields of one such line in compact UTF-8, added at the end of `fields`:
// the callsign cut to seven characters and the name cut to 22, each after a
// byte giving its length, then the place as it is. A result of a million
// lines keeps these, and each line on screen is made from them.
void appendResultFields(QByteArray &fields, QAnyStringView call, QAnyStringView naam, QAnyStringView qth);

// The count under the list: "2 Amateurs gevonden met ", "1 Amateur gevonden met ".
QString resultCountText(int lines);

} // namespace directory
