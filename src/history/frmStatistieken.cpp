/*
 * Shows attendance figures for a chosen period in two tables and two charts. readStatisticsSource
 * reads the store once; after that the window works from memory, so rounds stored while it is open
 * do not appear. A change of either date runs refresh, which computes figures_ anew, fills the
 * tables and marks the charts as out of date. The charts are drawn when one of their tabs is in
 * view. Tables and charts alike take their numbers from figures_, so it has to be recomputed
 * before they are filled.
 */
#include "history/frmStatistieken.h"

#include "directory/directory.h"
#include "directory/frmAmateur.h"
#include "history/dutchcount.h"
#include "history/rounddate.h"
#include "history/statisticstables.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/services.h"

#include <QBarCategoryAxis>
#include <QHorizontalBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace history {

namespace {

// The number of bars in the chart of frequent stations; the others appear in the table alone.
constexpr int TopStations = 15;
const QString ShownDate = QStringLiteral("dd-MM-yyyy");

// Both tables share these settings. The model goes in before sorting is switched on, because
// switching it on sorts at once by the current column. No proxy model sits in between, so a row
// number of the view is also one of the model, which openStation relies on.
QTableView *table(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setSortingEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows, not from every one of ten thousand.
    view->horizontalHeader()->setResizeContentsPrecision(50);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return view;
}

// Ticks on whole numbers only, at most about ten of them, from 0 to at least top.
void wholeNumberTicks(QValueAxis &axis, int top)
{
    // The step is a tenth of top, rounded up, and end is top rounded up to whole steps. For top 23
    // the step is 32 / 10 = 3 and the end 25 / 3 * 3 = 24, so the ticks are 0, 3, 6 and on to 24.
    // For top 0 both become 1, which keeps the range from being empty.
    const int step = std::max(1, (top + 9) / 10);
    const int end = std::max(step, (top + step - 1) / step * step);
    axis.setRange(0, end);
    // Dynamic ticks count from the anchor by the interval, so they land on multiples of step; a
    // fixed number of ticks could fall between whole numbers.
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0);
    axis.setTickInterval(step);
    axis.setMinorTickCount(0);
    axis.setLabelFormat(QStringLiteral("%d"));
}

// Noon puts a round in the middle of its day on the time axis, well away from clock changes at
// night. It is local time, as is the range of that axis.
qint64 localNoon(const QDate &day)
{
    return QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch();
}

} // namespace

// Needs no window, so a caller can gather the source first and hand it to the second constructor.
// A failed read of the rounds is kept in error, for the window to show.
StatisticsSource readStatisticsSource(store::Database &database)
{
    StatisticsSource source;
    source.rounds = store::readRoundCalls(database, &source.error);
    // Only the names of the stations in the rounds: the window keeps them
    // all the while it is open, and a big directory holds many others.
    QSet<QString> calls;
    // Calls are trimmed and put in capitals because the lookup below needs an exact key; a call
    // noted in lower case or with a space behind it can then still find its name.
    for (const store::RoundCalls &round : source.rounds)
        for (const QString &call : round.calls)
            if (!call.isEmpty())
                calls.insert(call.trimmed().toUpper());
    const QHash<QString, QString> directoryNames = store::namesByCall(database);
    for (auto name = directoryNames.cbegin(); name != directoryNames.cend(); ++name)
        if (calls.contains(name.key()))
            source.names.insert(name.key(), name.value());
    source.turns = store::RoundTurnsStore(database).all();
    // Built from all rounds and not from a period, since being new depends on everything that came
    // before. The rounds must have been read by now.
    source.firstTimers = FirstTimers(source.rounds);
    // Turning a local date into milliseconds needs the time zone rules, so it is done once for
    // each day here and not at each drawing. The key is the Julian day number, so several rounds
    // on one day share an entry; a round without a readable date gets none.
    for (const store::RoundCalls &round : source.rounds)
        if (const std::optional<QDate> day = readRoundDate(round.datum); day && !source.noonByDay.contains(day->toJulianDay()))
            source.noonByDay.insert(day->toJulianDay(), localNoon(*day));
    return source;
}

// Reads the store on the calling thread and goes on in the other constructor. The database is not
// kept; the directory is, by reference, and has to outlive the window.
frmStatistieken::frmStatistieken(store::Database &database, directory::Directory &stations, QString programFolder,
                                 QWidget *owner)
    : frmStatistieken(readStatisticsSource(database), stations, std::move(programFolder), owner)
{
}

frmStatistieken::frmStatistieken(StatisticsSource source, directory::Directory &stations, QString programFolder,
                                 QWidget *owner)
    : QDialog(owner), directory_(stations), folder_(std::move(programFolder))
{
    setObjectName(QStringLiteral("frmStatistieken"));
    setWindowTitle(QStringLiteral("Statistieken"));
    resize(900, 640);

    auto *layout = new QVBoxLayout(this);
    auto *period = new QHBoxLayout;
    const QDate today = platform::clock().localNow().date();
    // The date goes in through the constructor of the box, before dateChanged is connected, so
    // refresh does not run while the labels and tables it needs are still missing.
    auto dateBox = [this](const char *name, const QDate &date) {
        auto *box = new QDateEdit(date, this);
        box->setObjectName(QLatin1String(name));
        box->setDisplayFormat(ShownDate);
        box->setCalendarPopup(true);
        connect(box, &QDateEdit::dateChanged, this, &frmStatistieken::refresh);
        return box;
    };
    period->addWidget(new QLabel(QStringLiteral("Periode van"), this));
    dtpVan = dateBox("dtpVan", defaultPeriodStart(today));
    period->addWidget(dtpVan);
    period->addWidget(new QLabel(QStringLiteral("tot en met"), this));
    dtpTot = dateBox("dtpTot", today);
    period->addWidget(dtpTot);
    period->addStretch();
    layout->addLayout(period);

    lblSamenvatting = new QLabel(this);
    lblSamenvatting->setObjectName(QStringLiteral("lblSamenvatting"));
    layout->addWidget(lblSamenvatting);

    // Made once and kept: refresh gives them new figures and leaves the models and their views in
    // place.
    stationModel_ = new StationTableModel(this);
    roundModel_ = new RoundTableModel(this);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tblStations = table(tabs, QStringLiteral("tblStations"), stationModel_);
    tblStations->setToolTip(QStringLiteral("Dubbelklik op een station om het in de HAM-lijst te openen"));
    connect(tblStations, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { openStation(index.row()); });
    tblRondes = table(tabs, QStringLiteral("tblRondes"), roundModel_);
    chtDeelnemers = new QChartView(tabs);
    chtDeelnemers->setObjectName(QStringLiteral("chtDeelnemers"));
    chtDeelnemers->setRenderHint(QPainter::Antialiasing);
    chtStations = new QChartView(tabs);
    chtStations->setObjectName(QStringLiteral("chtStations"));
    chtStations->setRenderHint(QPainter::Antialiasing);
    tabs->addTab(tblStations, QStringLiteral("Stations"));
    tabs->addTab(tblRondes, QStringLiteral("Rondes"));
    tabs->addTab(chtDeelnemers, QStringLiteral("Deelnemers per ronde"));
    tabs->addTab(chtStations, QStringLiteral("Vaste deelnemers"));
    layout->addWidget(tabs, 1);
    // Connected after the tabs are in, because adding the first one already changes the current
    // tab.
    connect(tabs, &QTabWidget::currentChanged, this, &frmStatistieken::drawChartsWhenShown);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Sluiten"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdSluiten"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The data must be in the members before refresh, which computes from them. A failed read is
    // reported first, and the window then goes on with whatever was read.
    rounds_ = std::move(source.rounds);
    names_ = std::move(source.names);
    turns_ = std::move(source.turns);
    firstTimers_ = std::move(source.firstTimers);
    noonByDay_ = std::move(source.noonByDay);
    if (!source.error.isEmpty())
        platform::showMessage(QStringLiteral("De rondes konden niet worden gelezen.\n\nReden: %1").arg(source.error),
                              QStringLiteral("Statistieken"), platform::MessageIcon::Critical);
    refresh();
}

void frmStatistieken::refresh()
{
    // Works from rounds_ and turns_ in memory, so a change of date does not touch the store. The
    // assignment replaces the lists whose addresses the table models are given, so both fill calls
    // have to follow before control returns to the window. A station without a valid first date is
    // not marked as new.
    figures_ = computeAttendance(rounds_, dtpVan->date(), dtpTot->date(), turns_);
    // New to the net in the period: in no round of a day before its first one here.
    for (StationAttendance &station : figures_.stations)
        station.newToTheNet = station.first.isValid() && firstTimers_.isFirstTime(station.call, -1, station.first);
    QString summary = QStringLiteral("%1 in deze periode, %2")
                          .arg(countText(figures_.roundsInPeriod, QStringLiteral("ronde"), QStringLiteral("rondes")),
                               countText(int(figures_.stations.size()), QStringLiteral("station"),
                                         QStringLiteral("stations")));
    if (figures_.undatedRounds > 0)
        summary += QStringLiteral("; %1 met %2 (apart geteld)")
                       .arg(countText(figures_.undatedRounds, QStringLiteral("ronde"), QStringLiteral("rondes")),
                            UnknownDate);
    lblSamenvatting->setText(summary);
    fillStations();
    fillRounds();
    // Charts drawn earlier show the former period now. They are redrawn at once when a chart tab
    // is in view, else at the next switch to one.
    chartsDrawn_ = false;
    drawChartsWhenShown();
}

void frmStatistieken::fillStations()
{
    stationModel_->setFigures(&figures_.stations, &names_);
    // Only shown when there are rounds without a readable date.
    tblStations->setColumnHidden(StationTableModel::ZonderDatum, figures_.undatedRounds == 0);
    // The arrow of an earlier sort is taken away, because the new figures were not sorted by a
    // click on a column. The widths are measured last, on the new contents.
    tblStations->horizontalHeader()->setSortIndicatorShown(false);
    tblStations->resizeColumnsToContents();
}

void frmStatistieken::fillRounds()
{
    roundModel_->setFigures(&figures_.rounds);
    tblRondes->horizontalHeader()->setSortIndicatorShown(false);
    tblRondes->resizeColumnsToContents();
}

// Runs after each refresh and at each change of tab. Putting the drawing off spares the work while
// a table is in view, and as both charts are drawn together, going from one to the other costs no
// second drawing.
void frmStatistieken::drawChartsWhenShown()
{
    QWidget *shown = tabs->currentWidget();
    if (!chartsDrawn_ && (shown == chtDeelnemers || shown == chtStations))
        drawCharts();
}

// Builds two new charts from figures_ and swaps them in, instead of changing the old ones. The
// flag goes up first and stays up until the next refresh.
void frmStatistieken::drawCharts()
{
    chartsDrawn_ = true;
    auto *perRound = new QChart;
    perRound->setTitle(QStringLiteral("Deelnemers per ronde"));
    auto *participants = new QLineSeries(perRound);
    participants->setName(QStringLiteral("Deelnemers (zonder luisteraars)"));
    auto *listeners = new QLineSeries(perRound);
    listeners->setName(QStringLiteral("Luisteraars"));
    // Starts at 1, so a period without rounds still gives an axis with some height. It takes
    // participants plus listeners, though the two lines are drawn apart, so both fit below it: 12
    // and 3 give 15, and with the one added further down the axis runs to 16 in steps of 2.
    int most = 1;
    for (const RoundAttendance &r : figures_.rounds) {
        if (!r.date)
            continue;
        // The fallback gives the same moment as the stored one, only worked out again.
        const auto noon = noonByDay_.constFind(r.date->toJulianDay());
        const qreal x = noon != noonByDay_.cend() ? *noon : localNoon(*r.date);
        participants->append(x, r.participants);
        listeners->append(x, r.listeners);
        most = std::max(most, r.participants + r.listeners);
    }
    participants->setPointsVisible(true);
    perRound->addSeries(participants);
    perRound->addSeries(listeners);
    auto *time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("MM-yyyy"));
    // A little room at both ends, so a round on the first or last day shows its whole dot.
    const qint64 days = std::max<qint64>(1, dtpVan->date().daysTo(dtpTot->date()) / 50);
    // The margin is a fiftieth of the period and at least one day: 365 days give 7 at each end,
    // while 30 days would give 0 and get 1.
    time->setRange(QDateTime(dtpVan->date().addDays(-days), QTime(0, 0)),
                   QDateTime(dtpTot->date().addDays(days), QTime(23, 59)));
    auto *count = new QValueAxis;
    wholeNumberTicks(*count, most + 1);
    perRound->addAxis(time, Qt::AlignBottom);
    perRound->addAxis(count, Qt::AlignLeft);
    // A series can be attached to an axis once both are in the chart, hence the order of
    // addSeries, addAxis and attachAxis.
    for (QLineSeries *series : {participants, listeners}) {
        series->attachAxis(time);
        series->attachAxis(count);
    }
    // setChart leaves the former chart to the caller, so it is fetched before the swap and deleted
    // after it; otherwise each redraw would leave one behind. Its series and axes go with it.
    QChart *old = chtDeelnemers->chart();
    chtDeelnemers->setChart(perRound);
    delete old;

    auto *frequent = new QChart;
    frequent->setTitle(QStringLiteral("Stations die het vaakst meededen"));
    // A participant here is one as in the round table: rounds only listened
    // in do not count.
    auto *set = new QBarSet(QStringLiteral("Rondes als deelnemer"));
    // Holds pointers into figures_.stations, which stay valid because nothing in this method
    // changes that list. A station with 5 rounds that listened in all 5 is left out.
    QVector<const StationAttendance *> byParticipation;
    for (const StationAttendance &s : figures_.stations)
        if (s.rounds > s.listenedRounds)
            byParticipation << &s;
    const auto asParticipant = [](const StationAttendance *s) { return s->rounds - s->listenedRounds; };
    // The highest number comes first. Stations with equal numbers keep their order from
    // figures_.stations, which decides who falls inside the cut at TopStations.
    std::stable_sort(byParticipation.begin(), byParticipation.end(), [&](const StationAttendance *a, const StationAttendance *b) {
        return asParticipant(a) > asParticipant(b);
    });
    // The labels in calls and the numbers in set grow side by side, so the same index means the
    // same station in both. Any reordering has to be done to both.
    QStringList calls;
    int highest = 1;
    for (const StationAttendance *s : byParticipation) {
        if (calls.size() == TopStations)
            break;
        // Bars lie down, so the whole call and the name fit beside them.
        const QString name = names_.value(s->call);
        calls << (name.isEmpty() ? s->call : QStringLiteral("%1  %2").arg(s->call, name));
        *set << asParticipant(s);
        highest = std::max(highest, asParticipant(s));
    }
    // The most frequent station on top.
    std::reverse(calls.begin(), calls.end());
    // A horizontal bar chart puts its first category at the bottom, so the numbers have to be
    // turned round just like the calls, or bars would get another station's label. Numbers 9, 7, 4
    // become 4, 7, 9. They are copied from back to front, taken out of the set and put back.
    QList<qreal> values;
    for (int i = set->count() - 1; i >= 0; --i)
        values << set->at(i);
    set->remove(0, set->count());
    set->append(values);
    auto *bars = new QHorizontalBarSeries(frequent);
    bars->append(set);
    frequent->addSeries(bars);
    auto *names = new QBarCategoryAxis;
    names->append(calls);
    auto *rounds = new QValueAxis;
    // highest starts at 1 as well, so a period without participants still gives a usable axis.
    wholeNumberTicks(*rounds, highest);
    frequent->addAxis(names, Qt::AlignLeft);
    frequent->addAxis(rounds, Qt::AlignBottom);
    bars->attachAxis(names);
    bars->attachAxis(rounds);
    // There is one set of bars and the title already says what it shows.
    frequent->legend()->hide();
    old = chtStations->chart();
    chtStations->setChart(frequent);
    delete old;
}

// Reached by a double click in the station table; a row without a station does nothing. The lookup
// both refuses a call the directory does not have and makes the found one current, so it has to
// come before the window is made.
void frmStatistieken::openStation(int row)
{
    const StationAttendance *station = stationModel_->station(row);
    if (!station)
        return;
    // A copy, so the text does not depend on the figures behind the table while a message is open.
    const QString call = station->call;
    // The directory window opens on the station looked up last.
    if (!directory_.lookUpCall(call).found) {
        platform::showMessage(QStringLiteral("%1 staat niet in de HAM-lijst").arg(call), QStringLiteral("Statistieken"),
                              platform::MessageIcon::Information);
        return;
    }
    // Lives on the stack for as long as runModal runs. names_ is not read again afterwards, so a
    // name changed there does not show here until the statistics are opened anew.
    directory::frmAmateur window(directory_, folder_, this);
    platform::runModal(window);
}

} // namespace history
