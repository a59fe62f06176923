#pragma once

#include "history/attendance.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

#include <functional>

namespace history {

// A table over figures held elsewhere, its rows in an order of its own.
class FiguresTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;

protected:
    // Rows in the figures' own order (between a model reset's begin and end).
    void resetOrder(qsizetype size);
    // Runs a change of order_ as a sort, a selected row staying on its figures.
    void reorder(const std::function<void()> &change);

    QVector<int> order_;   // row -> index into the figures
};

// The station table of the statistics window, read straight from the
// figures: no item per cell, so ten thousand rows cost what is on screen.
// "Rondes" counts every round a station was in, listening only included;
// "Alleen geluisterd" says how many of those it only listened.
class StationTableModel : public FiguresTableModel {
    Q_OBJECT
public:
    enum Column { Call, Naam, Rondes, Aandeel, EersteRonde, LaatsteRonde, ZonderDatum, AlleenGeluisterd, Beurten, VoorHetEerst, ColumnCount };

    using FiguresTableModel::FiguresTableModel;
    void setFigures(const QVector<StationAttendance> *stations, const QHash<QString, QString> *names);
    // The station of a row as shown (after sorting).
    const StationAttendance *station(int row) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    const QVector<StationAttendance> *stations_ = nullptr;
    const QHash<QString, QString> *names_ = nullptr;
};

// The round table: "Deelnemers (zonder luisteraars)" and "Luisteraars"
// apart, so a participant is never counted twice.
class RoundTableModel : public FiguresTableModel {
    Q_OBJECT
public:
    enum Column { Ronde, Datum, Deelnemers, Luisteraars, ColumnCount };

    using FiguresTableModel::FiguresTableModel;
    void setFigures(const QVector<RoundAttendance> *rounds);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    const QVector<RoundAttendance> *rounds_ = nullptr;
};

} // namespace history
