/*
 * Supplies the texts of the search field chooser and turns a chosen index into a column name of
 * the store.
 */
#include "directory/searchchooser.h"

#include "store/schema.h"

namespace directory {

const QStringList &searchChooserItems()
{
    static const QStringList items = {
        QStringLiteral("Call"),     QStringLiteral("Naam"),       QStringLiteral("Adres"),
        QStringLiteral("Postcode"), QStringLiteral("Plaats/QTH"), QStringLiteral("Grid"),
        QStringLiteral("Land"),     QStringLiteral("Telefoon"),   QStringLiteral("E-mail"),
        QStringLiteral("Bijzonderheden"),
    };
    return items;
}

// An index of -1 or past the last column gives an empty string.
QString searchColumn(int chooserIndex)
{
    // The chooser lists the columns in table order.
    return store::qrzColumns().value(chooserIndex);
}

} // namespace directory
