#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace history {

// Reads a round's stored date text. Understood, letter case ignored and an
// optional weekday in front:
// - long dates in Dutch, English or German names, day before month
//   ("woensdag 16 december 2026", "Wednesday 16 December 2026", "16 dec 2026")
//   or month before day ("December 16, 2026");
// - numbers with day first: "16-12-2026", "16/12/2026", "16.12.2026";
// - ISO dates, also with a time after them: "2026-12-16", "2026-12-16 19:30:00".
// Anything else, and impossible dates (31 februari), read as no date.
std::optional<QDate> readRoundDate(const QString &text);

} // namespace history
