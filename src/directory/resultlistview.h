#pragma once

#include "directory/directory.h"

#include <QAbstractListModel>
#include <QListView>
#include <optional>

namespace directory {

// The lines of a search result as a list model: each line is made when the
// view asks for it, so a result of a million stations costs its one text
// and not a million list items.
class ResultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setResult(SearchResult result);
    void clear();
    void append(const QString &line, int position);
    // Lines of the same search read later, after the ones shown.
    void appendResult(const SearchResult &more);
    const SearchResult &result() const { return result_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QString lineText(int row) const;
    int position(int row) const;

private:
    SearchResult result_;
};

// The list of the results window: a view over that model that shows only the
// lines on screen, with the few helpers of a list widget the window uses.
class ResultListView : public QListView {
    Q_OBJECT
public:
    // One line of the list, by row.
    struct Line {
        const ResultListView *view;
        int row;
        QString text() const { return view->model_->lineText(row); }
    };

    explicit ResultListView(QWidget *parent = nullptr);

    ResultListModel &lines() { return *model_; }
    int count() const { return model_->rowCount(); }
    int currentRow() const;
    void setCurrentRow(int row);
    std::optional<Line> item(int row) const;
    std::optional<Line> currentItem() const;
    QRect visualItemRect(const std::optional<Line> &line) const;

private:
    ResultListModel *model_;
};

} // namespace directory
