#pragma once

#include "history/memberimport.h"

#include <QAbstractTableModel>
#include <QVector>

namespace history {

// The lines of a member import as a table in file order: "Regel", "Call",
// "Naam", "Postcode", "QTH", "Land", "Locator", "Wat er gebeurt". Rows are
// references into the plan (a few bytes each); a cell's text is made when a
// view asks for it, so a list of a hundred thousand lines costs little more
// than the plan itself.
class MemberPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LineColumn, CallColumn, NaamColumn, PostcodeColumn, QthColumn, LandColumn, GridColumn, WhatColumn, ColumnCount };

    explicit MemberPreviewModel(const MemberImportPlan &plan, QObject *parent = nullptr);

    // Whether existing calls are to be updated: changes what their lines say.
    void setUpdateExisting(bool update);
    bool updateExisting() const { return update_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell, as shown.
    QString text(int row, int column) const;

private:
    enum class Kind : quint8 { Added, Existing, Bad };
    struct Row {
        int line;
        Kind kind;
        int index;   // into the plan's list of that kind
    };
    QString memberText(const MemberLine &member, bool existing, int column) const;

    const MemberImportPlan &plan_;
    QVector<Row> rows_;
    bool update_ = false;
};

} // namespace history
