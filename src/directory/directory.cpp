#include "directory/directory.h"

#include "directory/resultlist.h"
#include "directory/searchchooser.h"
#include "platform/messages.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/serversession.h"

namespace directory {

using store::FindCriterion;

namespace {

const QString CallColumn = QStringLiteral("call");

} // namespace

Directory::Directory(store::Database &database, QObject *parent)
    : QObject(parent), records_(database, store::QrzTable, store::qrzColumns())
{
    connect(&records_, &store::RecordSet::errorRaised, this, &Directory::showStoreError);
    database.whenCaughtUp(this, [this] { emit answeringAgain(); });
    records_.open();
}

void Directory::showStoreError(const QString &message)
{
    // A club server away during a net: the check-in goes on without the
    // station's details, and the round's notice line already says why. Slow
    // or gone, the details are asked for again once it answers.
    unanswered_ = store::isNoTimelyAnswer(message) || store::isConnectionLoss(message);
    if (store::isConnectionLoss(message))
        return;
    platform::showMessage(DataErrorPrefix + message);
}

StationLookup Directory::lookUpCall(const QString &call)
{
    lookedUp_ = true;
    StationLookup station;
    unanswered_ = false;
    if (!records_.findFirst(FindCriterion::equals(CallColumn, call))) {
        station.unanswered = unanswered_;
        return station;
    }
    station.found = true;
    station.naam = records_.text(QStringLiteral("naam"));
    station.qth = records_.text(QStringLiteral("qth"));
    station.grid = records_.text(QStringLiteral("grid")).trimmed();
    station.byzonderheden = records_.text(QStringLiteral("byzonderheden"));
    return station;
}

namespace {

// Marks a line kept as a whole text; no length byte of a field comes near it.
constexpr char WholeLineMark = char(0xFF);

} // namespace

QString ResultLine::toString() const
{
    return given ? whole.toString() : resultLine(position, call, naam, qth);
}

void SearchResult::appendLine(int position, QAnyStringView call, QAnyStringView naam, QAnyStringView qth)
{
    positions.append(position);
    appendResultFields(lineFields, call, naam, qth);
    lineEnds.append(lineFields.size());
}

void SearchResult::appendWholeLine(const QString &line, int position)
{
    positions.append(position);
    lineFields.append(WholeLineMark);
    lineFields.append(line.toUtf8());
    lineEnds.append(lineFields.size());
}

void SearchResult::append(const SearchResult &more)
{
    const qsizetype offset = lineFields.size();
    positions.append(more.positions);
    lineFields.append(more.lineFields);
    lineEnds.reserve(lineEnds.size() + more.lineEnds.size());
    for (qsizetype end : more.lineEnds)
        lineEnds.append(offset + end);
}

ResultLine SearchResult::line(qsizetype i) const
{
    const char *at = lineFields.constData() + (i == 0 ? 0 : lineEnds.at(i - 1));
    const char *end = lineFields.constData() + lineEnds.at(i);
    ResultLine line;
    line.position = positions.at(i);
    if (at != end && *at == WholeLineMark) {
        line.given = true;
        line.whole = QUtf8StringView(at + 1, end - at - 1);
        return line;
    }
    const auto field = [&at] {
        const qsizetype size = uchar(*at++);
        const QUtf8StringView text(at, size);
        at += size;
        return text;
    };
    line.call = field();
    line.naam = field();
    line.qth = QUtf8StringView(at, end - at);
    return line;
}

QStringList SearchResult::lines() const
{
    QStringList all;
    all.reserve(lineCount());
    for (qsizetype i = 0; i < lineCount(); ++i)
        all.append(line(i).toString());
    return all;
}

int Directory::prepareSearch()
{
    // Written first, so a new station gets its place before it is remembered;
    // an untouched new one is dropped and the station before it comes back.
    if (records_.isAdding() && !records_.isDirty())
        records_.reshow();
    else
        records_.update();
    return records_.position();
}

SearchResult Directory::search(int chooserIndex, const QString &text, bool partialCall)
{
    SearchResult result;
    unanswered_ = false;
    const int remembered = prepareSearch();

    const QString column = searchColumn(chooserIndex);
    if (chooserIndex == ChooserCall && !partialCall) {
        if (records_.findFirst(FindCriterion::equals(column, text)))
            result.positions << records_.position();
    } else {
        const FindCriterion criterion = chooserIndex == ChooserCall ? FindCriterion::endsWith(column, text)
                                                                    : FindCriterion::contains(column, text);
        const QStringList columns{CallColumn, QStringLiteral("naam"), QStringLiteral("qth")};
        // Room for every station up front: pages never filled are never
        // touched, and the lists need not be copied while they grow.
        result.positions.reserve(records_.count());
        result.lineEnds.reserve(records_.count());
        records_.findAll(criterion, columns, [&result](int position, const QAnyStringView *values) {
            result.appendLine(position, values[0], values[1], values[2]);
        });
        result.positions.squeeze();
        result.lineEnds.squeeze();
        result.lineFields.squeeze();
        // The last station found becomes current, in one move.
        if (result.found())
            records_.moveTo(result.positions.last());
    }
    result.unanswered = unanswered_ && !result.found();
    if (!result.found() && remembered >= 0)
        records_.moveTo(remembered);
    return result;
}

bool Directory::save()
{
    const bool pending = records_.isDirty();
    if (!records_.update())
        return false;
    return !pending || records_.moveToLastModified();
}

void Directory::removeShown()
{
    records_.removeCurrent();
    // An emptied directory still shows its (blank) state.
    if (!records_.moveLast())
        records_.reshow();
}

} // namespace directory
