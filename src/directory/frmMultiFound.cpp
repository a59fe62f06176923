#include "directory/frmMultiFound.h"

#include "directory/directory.h"
#include "directory/resultlist.h"
#include "directory/resultlistview.h"
#include "platform/eventhooks.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace directory {

frmMultiFound::frmMultiFound(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(this)), List1(new ResultListView(this)), Label2(new QLabel(this)),
      Label3(new QLabel(this)), Command2(new QPushButton(this))
{
    using platform::twRect;
    setObjectName(QStringLiteral("frmMultiFound"));
    setWindowTitle(QStringLiteral("Er zijn meerdere resultaten gevonden."));
    setFont(platform::verdana(9));
    setFixedSize(platform::tw(7455), platform::tw(7755));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Dubbelkik op de gewenste HAM:"));
    Label1->setFont(platform::verdana(9, true));
    Label1->setGeometry(twRect(120, 120, 7200, 300));

    List1->setObjectName(QStringLiteral("List1"));
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSizeF(9.75);
    List1->setFont(fixed);
    List1->setGeometry(twRect(120, 480, 7200, 6300));
    // All lines are one text line high, which spares measuring each of them.
    List1->setUniformItemSizes(true);
    connect(List1, &QListView::doubleClicked, this, &frmMultiFound::List1DblClick);
    // From the keyboard: the arrows move through the lines, Enter picks the
    // current line as a double click does, Escape cancels.
    platform::onKeyPress(List1, [this](QKeyEvent *event) {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return false;
        List1DblClick();
        return true;
    });

    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(platform::verdana(9, true));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setGeometry(twRect(120, 6900, 3000, 300));

    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(platform::verdana(9, true));
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label3->setPalette(red);
    Label3->setGeometry(twRect(3180, 6900, 2500, 300));

    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setText(QStringLiteral("&Annuleren"));
    Command2->setAutoDefault(false);
    Command2->setGeometry(twRect(5880, 6840, 1440, 420));
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);

    Label2->clear();
}

void frmMultiFound::clearList()
{
    List1->lines().clear();
}

void frmMultiFound::addLine(const QString &line, int position)
{
    List1->lines().append(line, position);
}

void frmMultiFound::setLines(const QStringList &lines, const QVector<int> &positions)
{
    SearchResult result;
    for (int i = 0; i < lines.size(); ++i)
        result.appendWholeLine(lines.at(i), positions.at(i));
    setLines(std::move(result));
}

void frmMultiFound::setLines(SearchResult result)
{
    List1->lines().setResult(std::move(result));
    openAtTop();
}

void frmMultiFound::appendLines(const SearchResult &more)
{
    List1->lines().appendResult(more);
    if (isVisible()) {
        Label2->setText(resultCountText(List1->count()));
        fitCountLabel();
    }
}

// The list opens at its top with the first line current.
void frmMultiFound::openAtTop()
{
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    List1->scrollToTop();
}

void frmMultiFound::setSearchText(const QString &text)
{
    searchText_ = text;
}

void frmMultiFound::showEvent(QShowEvent *event)
{
    Label2->setText(resultCountText(List1->count()));
    Label3->setText(searchText_);
    fitCountLabel();
    QDialog::showEvent(event);
    // The list takes the keyboard with its first line current, so the arrows
    // and Enter work at once; without lines "&Annuleren" has it.
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        List1->setFocus(Qt::OtherFocusReason);
    } else {
        Command2->setFocus(Qt::OtherFocusReason);
    }
}

// The count is right-aligned against the search text: a count of four
// digits or more widens its label and moves the search text to the right,
// so no digit is cut off.
void frmMultiFound::fitCountLabel()
{
    const int gap = platform::tw(60);
    const int width = std::max(platform::tw(3000), Label2->fontMetrics().horizontalAdvance(Label2->text()) + 4);
    Label2->resize(width, Label2->height());
    const int left = Label2->x() + width + gap;
    Label3->setGeometry(left, Label3->y(), std::max(0, Command2->x() - platform::tw(200) - left), Label3->height());
}

void frmMultiFound::List1DblClick()
{
    const QModelIndex current = List1->currentIndex();
    if (!current.isValid() || !List1->selectionModel()->isSelected(current))
        return;
    emit picked(List1->lines().position(current.row()));
    done(QDialog::Accepted);   // hides it, which ends its modal showing
}

} // namespace directory
