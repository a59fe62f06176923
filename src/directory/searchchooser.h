#pragma once

#include <QString>
#include <QStringList>

namespace directory {

// The items of the search field chooser, in list order; item i searches
// column searchColumn(i) of table qrz.
const QStringList &searchChooserItems();
QString searchColumn(int chooserIndex);

constexpr int ChooserCall = 0;
constexpr int ChooserNaam = 1;

} // namespace directory
