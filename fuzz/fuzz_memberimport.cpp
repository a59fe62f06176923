// A member list of any bytes: planned against a small directory, its
// changes made, and every cell of its preview drawn as text.
#include "fuzzsupport.h"
#include "history/memberimport.h"
#include "history/memberpreview.h"
#include "store/schema.h"

// Each input becomes one plan, and that plan feeds both the list of changes and the preview model,
// each with updating of existing stations off and then on. A plan with an error ends the input
// early. The one explicit trap is on text length; elsewhere only a crash counts.
NETVOERDER_FUZZ_INIT

namespace {
const QVector<store::StationRow> &directory()
{
    // Built on the first call and const, so one input cannot alter the directory the next is
    // planned against.
    static const QVector<store::StationRow> stations = [] {
        QVector<store::StationRow> rows;
        const int columns = int(store::qrzColumns().size());
        QStringList first(columns), second(columns);
        first[0] = QStringLiteral("PA3ABC");
        first[1] = QStringLiteral("JAN");
        second[0] = QStringLiteral("ON4XYZ");
        rows.append({1, first});
        rows.append({2, second});
        return rows;
    }();
    return stations;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const history::MemberImportPlan plan = history::planMemberImport(fuzzing::bytes(data, size), directory());
    if (!plan.error.isEmpty())
        return 0;
    for (bool update : {false, true}) {
        const QVector<store::StationChange> changes = history::memberChanges(plan, update);
        for (const store::StationChange &change : changes)
            for (const QString &column : store::qrzColumns())
                if (change.values.value(column).size() > history::memberColumnLimit(column))
                    __builtin_trap();   // nothing goes in beyond the window's limit
    }
    // One model serves both passes, so the switch to updating happens on a model whose cells were
    // already read.
    history::MemberPreviewModel preview(plan);
    for (bool update : {false, true}) {
        preview.setUpdateExisting(update);
        for (int row = 0; row < preview.rowCount(); ++row)
            for (int column = 0; column < preview.columnCount(); ++column)
                preview.text(row, column);
    }
    return 0;
}
