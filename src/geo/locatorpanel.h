#pragma once

#include <QString>
#include <array>

namespace geo {

// The main window's distance calculator, kept as plain state: the home
// locator and a station's locator go in, the labels hold the outcome of the
// last calculation that produced one.
class LocatorPanel {
public:
    std::array<QString, 2> txtLoc;   // 0: the home locator, 1: the station's
    std::array<QString, 2> labLat;
    std::array<QString, 2> labLong;
    QString labDistance;

    // The "Bereken" button. When both locators are valid all labels are
    // rewritten and true is returned; otherwise nothing changes at all and
    // the labels keep the previous outcome.
    bool calculate();
};

} // namespace geo
