/*
 * Two table models that show attendance figures without copying them. Each holds a pointer to the
 * caller's vector, and order_ maps a shown row to an index in it; data follows that mapping, and
 * sorting rearranges only order_. setFigures swaps the figures inside a model reset and restores
 * their own order. Because only pointers are kept, the figures must stay alive and keep their size
 * until setFigures is called again.
 */
#include "history/statisticstables.h"

#include <algorithm>
#include <numeric>

namespace history {

namespace {

const QString ShownDate = QStringLiteral("dd-MM-yyyy");

// An invalid date gives an empty cell.
QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(ShownDate) : QString();
}

// Sorts the rows by a key of each; equal keys keep their order.
template <typename Key>
void sortRows(QVector<int> &order, Qt::SortOrder direction, Key key)
{
    // Descending swaps the operands instead of reversing the result, so ties keep their order in
    // both directions. As the sort starts from the present order, sorting by name and then by
    // rounds leaves stations with equal rounds in name order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return direction == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
    });
}

QVariant rightAligned()
{
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace

// The table is flat: a valid parent is a cell, and cells have no rows below them.
int FiguresTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(order_.size());
}

void FiguresTableModel::resetOrder(qsizetype size)
{
    order_.resize(size);
    std::iota(order_.begin(), order_.end(), 0);
}

// Views hold selections as persistent indexes, which name a row and not a figure. Each is
// therefore translated to its figure before the change and back to a row after it. With order_
// 0,1,2 and row 2 selected, figure 2 is remembered; if the sort gives 2,0,1, it is found at row 0
// and the selection moves there.
void FiguresTableModel::reorder(const std::function<void()> &change)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read only after the signal above, since views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QVector<int> shownBefore;
    // A row outside order_ is remembered as -1, which is never found again and so ends as an
    // invalid index.
    for (const QModelIndex &index : before)
        shownBefore << order_.value(index.row(), -1);
    change();
    // Must have an entry for each one in before, in the same order, because the two lists are
    // matched by position. That is why a lost row adds an invalid index and is not skipped.
    QModelIndexList after;
    for (int k = 0; k < before.size(); ++k) {
        const int row = int(order_.indexOf(shownBefore.at(k)));
        after << (row < 0 ? QModelIndex() : index(row, before.at(k).column()));
    }
    // Has to happen before layoutChanged, when views start using their indexes again.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// A null stations pointer gives an empty table, and null names only leave the name column blank.
void StationTableModel::setFigures(const QVector<StationAttendance> *stations, const QHash<QString, QString> *names)
{
    beginResetModel();
    stations_ = stations;
    names_ = names;
    resetOrder(stations ? stations->size() : 0);
    endResetModel();
}

// Gives null for a row out of range. It needs no test of stations_, since order_ has rows only
// when setFigures was given figures. The pointer leads into the caller's vector and lasts no
// longer than its contents.
const StationAttendance *StationTableModel::station(int row) const
{
    return row >= 0 && row < order_.size() ? &stations_->at(order_.at(row)) : nullptr;
}

int StationTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StationTableModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, for which station gives null, so it needs no check of its own.
    const StationAttendance *s = station(index.row());
    if (!s)
        return {};
    // The text and date columns return nothing here and so keep the view's own alignment.
    if (role == Qt::TextAlignmentRole)
        return index.column() == Call || index.column() == Naam || index.column() == EersteRonde
                       || index.column() == LaatsteRonde
                   ? QVariant()
                   : rightAligned();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Call: return s->call;
    case Naam: return names_ ? names_->value(s->call) : QString();
    case Rondes: return QString::number(s->rounds);
    // share is a fraction, rounded to whole percents: 0.666 shows as "67 %".
    case Aandeel: return QStringLiteral("%1 %").arg(qRound(s->share * 100));
    case EersteRonde: return dateText(s->first);
    case LaatsteRonde: return dateText(s->last);
    case ZonderDatum: return QString::number(s->undatedRounds);
    case AlleenGeluisterd: return QString::number(s->listenedRounds);
    case Beurten: return QString::number(s->turns);
    // Left blank instead of "nee", so the new stations stand out.
    case VoorHetEerst: return s->newToTheNet ? QStringLiteral("ja") : QString();
    default: return {};
    }
}

QVariant StationTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows get no header text from the model.
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case Call: return QStringLiteral("Call");
        case Naam: return QStringLiteral("Naam");
        case Rondes: return QStringLiteral("Rondes");
        case Aandeel: return QStringLiteral("Aandeel");
        case EersteRonde: return QStringLiteral("Eerste ronde");
        case LaatsteRonde: return QStringLiteral("Laatste ronde");
        case ZonderDatum: return QStringLiteral("Rondes zonder datum");
        case AlleenGeluisterd: return QStringLiteral("Alleen geluisterd");
        case Beurten: return QStringLiteral("Beurten");
        case VoorHetEerst: return QStringLiteral("Voor het eerst");
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case Rondes: return QStringLiteral("Rondes waarin het station erbij was, als deelnemer of alleen luisterend");
        case Aandeel: return QStringLiteral("Rondes gedeeld door het aantal rondes in deze periode");
        case ZonderDatum: return QStringLiteral("Rondes waarvan de datum niet te lezen is; die horen bij geen periode");
        case AlleenGeluisterd: return QStringLiteral("Rondes waarin het station alleen luisterde (ook in Rondes geteld)");
        case Beurten: return QStringLiteral("Beurten in de rondes van deze periode; oudere rondes hielden geen beurten bij");
        case VoorHetEerst: return QStringLiteral("Voor het eerst in de ronde in deze periode: in geen ronde van een eerdere dag");
        default: return {};
        }
    }
    return {};
}

void StationTableModel::sort(int column, Qt::SortOrder order)
{
    if (!stations_)
        return;
    // Sorts on the values behind the cells, not on their text: as text "10" would come before "9",
    // and dd-MM-yyyy would order dates by day of the month.
    reorder([&] {
        const QVector<StationAttendance> &all = *stations_;
        switch (column) {
        case Call: sortRows(order_, order, [&](int i) { return all.at(i).call; }); break;
        case Naam: sortRows(order_, order, [&](int i) { return names_ ? names_->value(all.at(i).call) : QString(); }); break;
        case Rondes: sortRows(order_, order, [&](int i) { return all.at(i).rounds; }); break;
        case Aandeel: sortRows(order_, order, [&](int i) { return all.at(i).share; }); break;
        // A null date has the lowest possible day number, so stations without one come first when
        // ascending.
        case EersteRonde: sortRows(order_, order, [&](int i) { return all.at(i).first.toJulianDay(); }); break;
        case LaatsteRonde: sortRows(order_, order, [&](int i) { return all.at(i).last.toJulianDay(); }); break;
        case ZonderDatum: sortRows(order_, order, [&](int i) { return all.at(i).undatedRounds; }); break;
        case AlleenGeluisterd: sortRows(order_, order, [&](int i) { return all.at(i).listenedRounds; }); break;
        case Beurten: sortRows(order_, order, [&](int i) { return all.at(i).turns; }); break;
        // false sorts before true, so new stations come last when ascending and first when
        // descending.
        case VoorHetEerst: sortRows(order_, order, [&](int i) { return all.at(i).newToTheNet; }); break;
        // A column outside the list, such as the -1 a view can pass for no sorting, leaves the
        // order as it stands.
        default: break;
        }
    });
}

void RoundTableModel::setFigures(const QVector<RoundAttendance> *rounds)
{
    beginResetModel();
    rounds_ = rounds;
    resetOrder(rounds ? rounds->size() : 0);
    endResetModel();
}

int RoundTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RoundTableModel::data(const QModelIndex &index, int role) const
{
    // Rows exist only while rounds_ is set, so passing this check also makes the pointer usable
    // below.
    if (!index.isValid() || index.row() >= order_.size())
        return {};
    const RoundAttendance &r = rounds_->at(order_.at(index.row()));
    if (role == Qt::TextAlignmentRole)
        return index.column() == Datum ? QVariant() : rightAligned();
    // The cell of an unreadable date shows UnknownDate, so the tooltip gives the text as it was
    // stored.
    if (role == Qt::ToolTipRole && index.column() == Datum && !r.date)
        return r.datum;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Ronde: return QString::number(r.number);
    case Datum: return r.date ? dateText(*r.date) : UnknownDate;
    case Deelnemers: return QString::number(r.participants);
    case Luisteraars: return QString::number(r.listeners);
    default: return {};
    }
}

QVariant RoundTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case Ronde: return QStringLiteral("Ronde");
        case Datum: return QStringLiteral("Datum");
        case Deelnemers: return QStringLiteral("Deelnemers (zonder luisteraars)");
        case Luisteraars: return QStringLiteral("Luisteraars");
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case Deelnemers: return QStringLiteral("Stations in de ronde die niet alleen luisterden");
        case Luisteraars: return QStringLiteral("Stations in de ronde die alleen luisterden");
        default: return {};
        }
    }
    return {};
}

void RoundTableModel::sort(int column, Qt::SortOrder order)
{
    if (!rounds_)
        return;
    // Goes through reorder like the station table, so selected rounds stay selected. Numbers are
    // compared as numbers.
    reorder([&] {
        const QVector<RoundAttendance> &all = *rounds_;
        switch (column) {
        case Ronde: sortRows(order_, order, [&](int i) { return all.at(i).number; }); break;
        case Datum:
            // Undated rounds get key 0, far below the day number of a present-day date (about 2.46
            // million for 2026). They gather at the top when ascending and at the bottom when
            // descending, in unchanged order among themselves.
            sortRows(order_, order, [&](int i) { return all.at(i).date ? all.at(i).date->toJulianDay() : qint64(0); });
            break;
        case Deelnemers: sortRows(order_, order, [&](int i) { return all.at(i).participants; }); break;
        case Luisteraars: sortRows(order_, order, [&](int i) { return all.at(i).listeners; }); break;
        default: break;
        }
    });
}

} // namespace history
