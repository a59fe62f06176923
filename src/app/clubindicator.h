#pragma once

#include <QString>

class QLabel;
class QRect;
class QWidget;

namespace store {
class Database;
struct ServerAddress;
}

namespace app {

// The short line that says a club database is in use, and which: its
// database and server, never a password. Empty for the program's own file.
QString clubIndicatorText(const store::Database &database);

// A small label of its own at place (beside the clock) with that line and
// the full address as its tool tip; null for the program's own file.
QLabel *addClubIndicator(QWidget *parent, const QRect &place, const store::Database &database);

} // namespace app
