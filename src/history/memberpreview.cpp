/*
 * Turns an import plan into a table for a view, one row per planned line. The constructor merges
 * the plan's three lists into one list of small references in line order. After that, data()
 * passes a valid cell to text(), which picks the list by kind and leaves the wording of readable
 * lines to memberText(). The model keeps a reference to the plan, not a copy, so the plan must
 * outlive it and its lists must not change while rows point into them by position.
 */
#include "history/memberpreview.h"

#include <algorithm>

namespace history {

MemberPreviewModel::MemberPreviewModel(const MemberImportPlan &plan, QObject *parent)
    : QAbstractTableModel(parent), plan_(plan)
{
    rows_.reserve(plan.added.size() + plan.existing.size() + plan.bad.size());
    for (int i = 0; i < plan.added.size(); ++i)
        rows_.append({plan.added.at(i).line, Kind::Added, i});
    for (int i = 0; i < plan.existing.size(); ++i)
        rows_.append({plan.existing.at(i).line, Kind::Existing, i});
    for (int i = 0; i < plan.bad.size(); ++i)
        rows_.append({plan.bad.at(i).line, Kind::Bad, i});
    // Each list is in file order already: merging them keeps the cost linear.
    const auto firstExisting = rows_.begin() + plan.added.size();
    const auto firstBad = firstExisting + plan.existing.size();
    const auto byLine = [](const Row &a, const Row &b) { return a.line < b.line; };
    std::inplace_merge(rows_.begin(), firstExisting, firstBad, byLine);
    std::inplace_merge(rows_.begin(), firstBad, rows_.end(), byLine);
}

void MemberPreviewModel::setUpdateExisting(bool update)
{
    if (update == update_)
        return;
    update_ = update;
    // Only the last column's wording depends on update_, so the other cells need no repaint.
    // Without rows the last index would be row -1, hence the check.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, WhatColumn), index(int(rows_.size()) - 1, WhatColumn), {Qt::DisplayRole});
}

int MemberPreviewModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has to answer 0.
    return parent.isValid() ? 0 : int(rows_.size());
}

int MemberPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MemberPreviewModel::data(const QModelIndex &index, int role) const
{
    // The tool tip shows a cell the column is too narrow for in full.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || index.row() >= rows_.size())
        return QVariant();
    return text(index.row(), index.column());
}

QVariant MemberPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The order must match the Column enum, since the section number is used as the index here.
    static const QStringList names = {QStringLiteral("Regel"), QStringLiteral("Call"), QStringLiteral("Naam"),
                                      QStringLiteral("Postcode"), QStringLiteral("QTH"), QStringLiteral("Land"),
                                      QStringLiteral("Locator"), QStringLiteral("Wat er gebeurt")};
    // value() gives an empty string for a section outside the list, where at() would assert.
    return names.value(section);
}

QString MemberPreviewModel::memberText(const MemberLine &member, bool existing, int column) const
{
    switch (column) {
    case LineColumn:
        return QString::number(member.line);
    case CallColumn:
        return member.call();
    case NaamColumn:
        return member.values.value(QStringLiteral("naam"));
    case PostcodeColumn:
        return member.values.value(QStringLiteral("postcode"));
    case QthColumn:
        return member.values.value(QStringLiteral("qth"));
    case LandColumn:
        return member.values.value(QStringLiteral("land"));
    case GridColumn:
        return member.values.value(QStringLiteral("grid"));
    // WhatColumn ends up here and gets its sentence below.
    default:
        break;
    }
    QString what = QStringLiteral("nieuw station");
    if (existing) {
        what = QStringLiteral("staat al in de lijst: blijft zoals het is");
        if (update_)
            what = member.updates.isEmpty() ? QStringLiteral("staat al in de lijst: niets te veranderen")
                                            : QStringLiteral("staat al in de lijst: wordt bijgewerkt: ")
                                                  + member.updates.join(QStringLiteral("; "));
    }
    // Notes follow whatever was chosen above: updates "a" and "b" with note "c" end in "wordt
    // bijgewerkt: a; b (c)".
    if (!member.notes.isEmpty())
        what += QStringLiteral(" (%1)").arg(member.notes.join(QStringLiteral("; ")));
    return what;
}

QString MemberPreviewModel::text(int row, int column) const
{
    const Row &r = rows_.at(row);
    switch (r.kind) {
    case Kind::Added:
        return memberText(plan_.added.at(r.index), false, column);
    case Kind::Existing:
        return memberText(plan_.existing.at(r.index), true, column);
    case Kind::Bad:
        break;
    }
    const BadMemberLine &bad = plan_.bad.at(r.index);
    // A bad record can span lines: 12 to 14 shows as "12–14", while an equal lastLine shows just
    // "12".
    if (column == LineColumn)
        return bad.lastLine > bad.line ? QStringLiteral("%1–%2").arg(bad.line).arg(bad.lastLine) : QString::number(bad.line);
    if (column == WhatColumn)
        return QStringLiteral("niet te lezen: ") + bad.reason;
    return QString();
}

} // namespace history
