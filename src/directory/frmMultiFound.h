#pragma once

#include "directory/resultlistview.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

#include <functional>

class QLabel;
class QPushButton;

namespace directory {


// The list of several search results, from which the user picks one station
// by double-clicking its line. Kept hidden between searches.
class frmMultiFound : public QDialog {
    Q_OBJECT
public:
    explicit frmMultiFound(QWidget *parent = nullptr);

    void clearList();
    // Each line keeps its station's position, so a pick does not depend on
    // how many digits the line shows.
    void addLine(const QString &line, int position);
    // Fills the list with all lines at once; it opens at its top with the
    // first line current.
    void setLines(const QStringList &lines, const QVector<int> &positions);
    void setLines(SearchResult result);
    // Lines of a search still running, added below the ones shown; the count
    // follows them.
    void appendLines(const SearchResult &more);
    // The search text shown beside the count.
    void setSearchText(const QString &text);

    QLabel *Label1;
    ResultListView *List1;
    QLabel *Label2;
    QLabel *Label3;
    QPushButton *Command2;

signals:
    void picked(int position);

public slots:
    void List1DblClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openAtTop();
    void fitCountLabel();

    QString searchText_;
};

} // namespace directory
