#include "directory/resultlistview.h"

namespace directory {

void ResultListModel::setResult(SearchResult result)
{
    // The reset drops the view's current line and selection, so a caller has to set the current
    // row again afterwards.
    beginResetModel();
    result_ = std::move(result);
    endResetModel();
}

void ResultListModel::clear()
{
    setResult(SearchResult());
}

void ResultListModel::append(const QString &line, int position)
{
    // The count before the append is the new line's row, and it must be announced before result_
    // grows.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    result_.appendWholeLine(line, position);
    endInsertRows();
}

void ResultListModel::appendResult(const SearchResult &more)
{
    if (more.lineCount() == 0)
        return;
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row + int(more.lineCount()) - 1);
    result_.append(more);
    endInsertRows();
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: no line has children.
    return parent.isValid() ? 0 : int(result_.lineCount());
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return lineText(index.row());
    if (role == Qt::UserRole)
        return position(index.row());
    return {};
}

QString ResultListModel::lineText(int row) const
{
    return row >= 0 && row < rowCount() ? result_.line(row).toString() : QString();
}

int ResultListModel::position(int row) const
{
    // Row -1, which currentRow() gives without a current line, ends up here as -1 too.
    return row >= 0 && row < result_.positions.size() ? result_.positions.at(row) : -1;
}

ResultListView::ResultListView(QWidget *parent) : QListView(parent), model_(new ResultListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every line has the height of the first (one line of one font), so the
    // view lays out a million lines without asking for each line's text.
    setUniformItemSizes(true);
    // Lines are laid out a batch at a time between events, so a million
    // lines coming in never hold the window up.
    setLayoutMode(QListView::Batched);
    setBatchSize(20000);
}

int ResultListView::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void ResultListView::setCurrentRow(int row)
{
    setCurrentIndex(model_->index(row));
}

std::optional<ResultListView::Line> ResultListView::item(int row) const
{
    if (row < 0 || row >= count())
        return std::nullopt;
    // Holds the view and a row number, no text, so after a refill the same Line stands for
    // whatever is then at that row.
    return Line{this, row};
}

std::optional<ResultListView::Line> ResultListView::currentItem() const
{
    return item(currentRow());
}

QRect ResultListView::visualItemRect(const std::optional<Line> &line) const
{
    return line ? visualRect(model_->index(line->row)) : QRect();
}

} // namespace directory
