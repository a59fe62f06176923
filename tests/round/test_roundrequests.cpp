// Every change of a round is a request to the live round, accepted or
// refused from its mode: one table of (mode x request) -> accepted, and what
// the round value, the store and the journal hold afterwards.

#include "fakeplatform.h"
#include "history/checkintimes.h"
#include "history/checkintips.h"
#include "round/liveround.h"
#include "round/roundjournal.h"
#include "store/checkinstore.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/schema.h"
#include "store/sqliteconnection.h"
#include "tworounds.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace ronde;
using Mode = LiveRound::Mode;
using Request = LiveRound::Request;
using testsupport::TwoRounds;

// QTest::addColumn() and QFETCH find a column's type through its metatype, so both enums are
// registered. The macro specialises a Qt template and has to stand at global scope, with the full
// name, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ronde::LiveRound::Mode)
Q_DECLARE_METATYPE(ronde::LiveRound::Request)

namespace {

// Every stored round as "rondecall:call1,call2,..."; slot 2 adds its remark
// in brackets and a * while listening. Rounds are joined by "|".
QString storedRounds(store::Database &db)
{
    // A record set of its own reads the table afresh, apart from the one the live round works on,
    // so edits still waiting there are not mistaken for stored ones.
    store::RecordSet set(db, store::RondeTable, store::rondeColumns());
    set.open();
    QStringList rounds;
    for (int position = 0; position < set.count(); ++position) {
        set.moveTo(position);
        QStringList calls;
        // Rows count from 0 while the column names count from 1: row 1 is slot 2, with the columns
        // call2, on2 and luis2.
        for (int row = 0; row < SlotCount; ++row) {
            QString call = set.text(store::slotColumn(QStringLiteral("call"), row));
            if (row == 1) {
                const QString remark = set.text(store::slotColumn(QStringLiteral("on"), row));
                // The remark and the * are added even when the call is empty. A slot that lost its
                // call but kept its remark then shows as "[Nieuw]" and fails the comparison
                // instead of going unseen.
                if (!remark.isEmpty())
                    call += QLatin1Char('[') + remark + QLatin1Char(']');
                if (set.boolValue(store::slotColumn(QStringLiteral("luis"), row)))
                    call += QLatin1Char('*');
            }
            // Empty slots leave no mark, so the text gives the order of the calls but not their
            // slot numbers: a call in slot 3 and the same call in slot 4 read alike when the slots
            // between are empty.
            if (!call.isEmpty())
                calls << call;
        }
        // The controller's call stands before the colon and slot 1 right after it, hence
        // "R1:R1,PB1OLD". A round with all its slots empty but its header kept reads "R2:".
        rounds << set.text(QStringLiteral("rondecall")) + QLatin1Char(':') + calls.join(QLatin1Char(','));
    }
    return rounds.join(QLatin1Char('|'));
}

// Counts the transactions a connection runs: each BEGIN, and each writing
// statement outside one (its own autocommit).
int countTransaction(unsigned, void *context, void *statement, void *)
{
    // For SQLITE_TRACE_STMT, SQLite passes the prepared statement as the third argument; the
    // context is the int given when the trace was set.
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    const char *sql = sqlite3_sql(stmt);
    // BEGIN turns autocommit off, so the writes after it are not counted again, and COMMIT counts
    // as read-only. BEGIN, INSERT, INSERT, COMMIT adds 1; two INSERTs without a BEGIN add 2. The
    // two tests are joined by "or", so one statement never adds more than 1.
    if ((sql && sqlite3_strnicmp(sql, "BEGIN", 5) == 0)
        || (!sqlite3_stmt_readonly(stmt) && sqlite3_get_autocommit(sqlite3_db_handle(stmt))))
        ++*static_cast<int *>(context);
    return 0;
}

} // namespace

// Each test builds a TwoRounds in the wanted mode, sends requests to its live round and compares
// three places: the value in memory, the signals sent and the rows read back from the database.
// Slots are passed as rows from 0, so the 1 used throughout is slot 2, which holds PA3ABC in R2
// and PB1OLD in R1.
class RoundRequestsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::FakePlatform> fakes;

private slots:
    // Runs before each test function and again before each of its data rows, so queued answers,
    // recorded messages and the clock never carry over from one row to the next.
    void init() { fakes = std::make_unique<testsupport::FakePlatform>(); }
    // Runs after the test body has returned, when its local TwoRounds is already gone, so the
    // fakes outlive whatever used them.
    void cleanup() { fakes.reset(); }

    // Four modes times nine requests give 36 rows. A new request needs a row for each mode here
    // and a case in the switch of the test below.
    void everyRequestIsAcceptedOrRefusedByTheMode_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");   // the store after the request and a save
        QTest::addColumn<int>("questions");

        // The live round is R2 (slot 2: PA3ABC); R1 is an older round. Viewing
        // and Following show R1; Idle and Entry show R2.
        const QString untouched = QStringLiteral("R1:R1,PB1OLD|R2:R2,PA3ABC");
        // Plain fields let the table below be written as one line for each case; the loop at the
        // end turns them into test rows.
        struct Row {
            const char *name;
            Mode mode;
            Request request;
            bool accepted;
            QString stored;
            int questions;
        };
        // No answers are queued for these rows, so where a question is expected the request goes
        // through on the fake dialogs' own answer. "entry turn" and "entry away" are accepted and
        // still leave the store untouched: they change only the value in memory.
        const QList<Row> rows = {
            {"idle check-in", Mode::Idle, Request::CheckIn, true, "R1:R1,PB1OLD|R2:R2,PA3ABC,PD1XYZ", 0},
            {"idle empty slot asks", Mode::Idle, Request::EmptySlot, true, "R1:R1,PB1OLD|R2:R2", 1},
            {"idle edit", Mode::Idle, Request::EditSlot, true, "R1:R1,PB1OLD|R2:R2,PA3ABC[Nieuw]", 0},
            {"idle header", Mode::Idle, Request::EditHeader, true, "R1:R1,PB1OLD|PA0NET:R2,PA3ABC", 0},
            {"idle turn", Mode::Idle, Request::GiveTurn, false, untouched, 0},
            {"idle away", Mode::Idle, Request::MarkAway, false, untouched, 0},
            {"idle listening", Mode::Idle, Request::MarkListening, true, "R1:R1,PB1OLD|R2:R2,PA3ABC*", 0},
            {"idle wis asks", Mode::Idle, Request::EmptyAll, true, "R1:R1,PB1OLD|R2:", 1},
            {"idle delete", Mode::Idle, Request::DeleteRound, true, "R1:R1,PB1OLD", 0},

            {"entry check-in", Mode::Entry, Request::CheckIn, true, "R1:R1,PB1OLD|R2:R2,PA3ABC,PD1XYZ", 0},
            {"entry empty slot", Mode::Entry, Request::EmptySlot, true, "R1:R1,PB1OLD|R2:R2", 0},
            {"entry edit", Mode::Entry, Request::EditSlot, true, "R1:R1,PB1OLD|R2:R2,PA3ABC[Nieuw]", 0},
            {"entry header", Mode::Entry, Request::EditHeader, true, "R1:R1,PB1OLD|PA0NET:R2,PA3ABC", 0},
            {"entry turn", Mode::Entry, Request::GiveTurn, true, untouched, 0},
            {"entry away", Mode::Entry, Request::MarkAway, true, untouched, 0},
            {"entry listening", Mode::Entry, Request::MarkListening, true, "R1:R1,PB1OLD|R2:R2,PA3ABC*", 0},
            {"entry wis asks", Mode::Entry, Request::EmptyAll, true, "R1:R1,PB1OLD|R2:", 1},
            {"entry delete asks", Mode::Entry, Request::DeleteRound, true, "R1:R1,PB1OLD", 1},

            {"viewing check-in", Mode::Viewing, Request::CheckIn, false, untouched, 0},
            {"viewing empty slot asks", Mode::Viewing, Request::EmptySlot, true, "R1:R1|R2:R2,PA3ABC", 1},
            {"viewing edit", Mode::Viewing, Request::EditSlot, true, "R1:R1,PB1OLD[Nieuw]|R2:R2,PA3ABC", 0},
            {"viewing header", Mode::Viewing, Request::EditHeader, true, "PA0NET:R1,PB1OLD|R2:R2,PA3ABC", 0},
            {"viewing turn", Mode::Viewing, Request::GiveTurn, false, untouched, 0},
            {"viewing away", Mode::Viewing, Request::MarkAway, false, untouched, 0},
            {"viewing listening", Mode::Viewing, Request::MarkListening, true, "R1:R1,PB1OLD*|R2:R2,PA3ABC", 0},
            {"viewing wis", Mode::Viewing, Request::EmptyAll, false, untouched, 0},
            {"viewing delete", Mode::Viewing, Request::DeleteRound, true, "R2:R2,PA3ABC", 0},

            {"following check-in", Mode::Following, Request::CheckIn, false, untouched, 0},
            {"following empty slot", Mode::Following, Request::EmptySlot, false, untouched, 0},
            {"following edit", Mode::Following, Request::EditSlot, false, untouched, 0},
            {"following header", Mode::Following, Request::EditHeader, false, untouched, 0},
            {"following turn", Mode::Following, Request::GiveTurn, false, untouched, 0},
            {"following away", Mode::Following, Request::MarkAway, false, untouched, 0},
            {"following listening", Mode::Following, Request::MarkListening, false, untouched, 0},
            {"following wis", Mode::Following, Request::EmptyAll, false, untouched, 0},
            {"following delete", Mode::Following, Request::DeleteRound, false, untouched, 0},
        };
        for (const Row &row : rows)
            QTest::newRow(row.name) << row.mode << row.request << row.accepted << row.stored << row.questions;
    }

    // Runs one row of the table: checks what allows() foretells, makes the request, then compares
    // value, signals and journal before the save, and store and journal after it.
    void everyRequestIsAcceptedOrRefusedByTheMode()
    {
        QFETCH(Mode, mode);
        QFETCH(Request, request);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QFETCH(int, questions);

        // Declared before the journal and the setup, so it is destroyed last and the directory is
        // still there while they are in use.
        QTemporaryDir journalDir;
        RoundJournal journal(journalDir.path(), QStringLiteral("netvoerderbase.mdb"));
        TwoRounds setup(mode, &journal);
        LiveRound &live = *setup.live;
        store::RecordSet &rounds = *setup.rounds;
        store::Database &db = *setup.db;
        // The setup has to have reached the mode by itself; otherwise the rest of the row would
        // test another case than its name says.
        QCOMPARE(live.mode(), mode);
        // allows() must give the same verdict as the request itself, whose answer is compared with
        // the same column further down.
        QCOMPARE(live.allows(request), accepted);

        // A copy, not a reference, because the request below may change the round it is compared
        // with.
        const RoundValue before = live.round();
        // The spies are attached after the setup, so they hold only the signals that the request
        // itself sends.
        QSignalSpy shownAgain(&live, &LiveRound::slotChanged);
        QSignalSpy headerShownAgain(&live, &LiveRound::headerChanged);
        bool answer = false;
        switch (request) {
        case Request::CheckIn: answer = live.checkIn(QStringLiteral("PD1XYZ")); break;
        case Request::EmptySlot: answer = live.emptySlot(1); break;
        case Request::EditSlot: answer = live.editSlot(1, SlotField::Remark, QStringLiteral("Nieuw")); break;
        case Request::EditHeader: answer = live.editHeader(HeaderField::ControllerCall, QStringLiteral("PA0NET")); break;
        case Request::GiveTurn: answer = live.giveTurn(1); break;
        case Request::MarkAway: answer = live.markAway(1, true); break;
        case Request::MarkListening: answer = live.markListening(1, true); break;
        case Request::EmptyAll: answer = live.emptyAll(); break;
        // No result is read from deleteShown(), so acceptance is seen from the number of rounds: 2
        // before, 1 after an accepted delete, still 2 after a refused one.
        case Request::DeleteRound: {
            const int count = rounds.count();
            live.deleteShown();
            answer = rounds.count() < count;
            break;
        }
        }
        QCOMPARE(answer, accepted);
        // This also proves that a refused request asks nothing, since all refused rows expect 0
        // questions.
        QCOMPARE(fakes->dialogs.messages.size(), questions);
        for (const platform::Message &question : fakes->dialogs.messages)
            QVERIFY(question.buttons == platform::MessageButtons::YesNoSafe
                    || question.buttons == platform::MessageButtons::OkCancelSafe);

        if (!accepted) {
            // Nothing anywhere: not the value, not the store, not the journal;
            // rows that a box may have changed are shown again.
            QCOMPARE(live.round(), before);
            QVERIFY(!rounds.isDirty());
            QVERIFY(!journal.pending());
            // A box for a header field or a slot may already show what was typed, so a refusal
            // must send the signal that brings the old text back. The three requests excluded here
            // are not tied to one slot's box.
            if (request == Request::EditHeader)
                QVERIFY(!headerShownAgain.isEmpty());
            else if (request != Request::CheckIn && request != Request::EmptyAll && request != Request::DeleteRound)
                QVERIFY(!shownAgain.isEmpty());
        } else if (request != Request::DeleteRound) {
            // Holds for a turn or an away mark too, where the store stays the same. A delete is
            // left out because another round is shown afterwards.
            QVERIFY(!(live.round() == before));
            // Changes of the live round are kept on disk before they are
            // written; a check-in in Idle makes the shown round the live one.
            const bool storeChanges = stored != QStringLiteral("R1:R1,PB1OLD|R2:R2,PA3ABC");
            // "entry edit" changes the store and is journalled. "entry turn" leaves the store as
            // it was, so nothing is pending. "viewing edit" does change the store, but of an older
            // round, so it is not journalled either.
            QCOMPARE(bool(journal.pending()), storeChanges && (mode == Mode::Entry || request == Request::CheckIn));
        }
        // What the journal keeps of the live round is the value itself.
        const auto kept = journal.pending();
        // The kept values were fetched before the save below, which must leave nothing pending;
        // fetched later there would be nothing to compare.
        if (kept)
            for (const HeaderField field : {HeaderField::ControllerCall, HeaderField::ControllerName, HeaderField::Date})
                QCOMPARE(kept->values.value(columnOf(field)).toString(), headerText(live.round(), field));
        // Refused rows come through here as well, so saveNow() must also succeed when there is
        // nothing to save.
        QVERIFY(live.saveNow());
        QCOMPARE(storedRounds(db), stored);
        QVERIFY(!journal.pending());
        // The journal kept, column for column, what the store holds now.
        if (kept) {
            // Looked up by the id of the live round and not by position, because the journal
            // belongs to the live round whichever one is shown.
            store::RecordSet check(db, store::RondeTable, store::rondeColumns());
            check.open();
            check.moveTo(check.positionOf(live.liveId()));
            // Equal sizes together with the loop over all columns rule out both a missing column
            // and an extra one in the journal.
            QCOMPARE(kept->values.size(), check.columns().size());
            for (const QString &column : check.columns())
                QCOMPARE(kept->values.value(column).toString(), check.text(column));
        }
        // The value shows what is stored of the round it holds.
        if (request != Request::DeleteRound) {
            store::RecordSet check(db, store::RondeTable, store::rondeColumns());
            check.open();
            // Here the position of the shown round is used, since live.round() holds the shown
            // round: R1 in Viewing, R2 in Idle. It relies on both record sets listing the rounds
            // in the same order.
            check.moveTo(rounds.position());
            QCOMPARE(live.round().controllerCall, check.text(QStringLiteral("rondecall")));
            QCOMPARE(live.round().rows[1].call, check.text(QStringLiteral("call2")));
            QCOMPARE(live.round().rows[1].remark, check.text(QStringLiteral("on2")));
            QCOMPARE(live.round().rows[1].listening, check.boolValue(QStringLiteral("luis2")));
        }
    }

    // The pairs come from the rows above that expect one question; a pair that asks nothing would
    // fail on the message count and leave its queued answer unused.
    void aRefusedAnswerToTheQuestionChangesNothing_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Request>("request");
        QTest::newRow("idle empty slot") << Mode::Idle << Request::EmptySlot;
        QTest::newRow("viewing empty slot") << Mode::Viewing << Request::EmptySlot;
        QTest::newRow("entry wis") << Mode::Entry << Request::EmptyAll;
        QTest::newRow("entry delete") << Mode::Entry << Request::DeleteRound;
    }
    void aRefusedAnswerToTheQuestionChangesNothing()
    {
        QFETCH(Mode, mode);
        QFETCH(Request, request);
        TwoRounds setup(mode);
        LiveRound &live = *setup.live;
        store::RecordSet &rounds = *setup.rounds;
        QCOMPARE(live.mode(), mode);
        const RoundValue before = live.round();
        // Queued before the request, because the question is put and answered while the call runs.
        // Emptying all is declined with Cancel, the others with No.
        fakes->dialogs.answers.enqueue(request == Request::EmptyAll ? platform::MessageAnswer::Cancel
                                                                    : platform::MessageAnswer::No);
        switch (request) {
        case Request::EmptySlot: QVERIFY(!live.emptySlot(1)); break;
        case Request::EmptyAll: QVERIFY(!live.emptyAll()); break;
        // Only the delete row gets here. Its outcome is read from the value and the store below,
        // as no result is taken from the call.
        default: live.deleteShown(); break;
        }
        // One question shows that the request was stopped by the answer and not already by the
        // mode.
        QCOMPARE(fakes->dialogs.messages.size(), 1);
        QCOMPARE(live.round(), before);
        QVERIFY(!rounds.isDirty());
        QCOMPARE(storedRounds(*setup.db), QStringLiteral("R1:R1,PB1OLD|R2:R2,PA3ABC"));
    }

    // Every removal can be taken back: a slot emptied by a key, "wis", a
    // deleted round; the store and the value are as before, the status says
    // what went and how it comes back. Following refuses undo.
    void undoBringsEachRemovalBackExactly_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("removal");
        QTest::addColumn<QString>("hint");
        // The hints count slots from 1, so row 1 reads "plek 2". QTest turns these plain literals
        // into QString as UTF-8, which keeps the dash intact as long as this file is saved in that
        // encoding.
        QTest::newRow("entry key") << Mode::Entry << "slot" << "PA3ABC uit plek 2 gehaald — Ctrl+Z zet terug";
        QTest::newRow("idle key") << Mode::Idle << "slot" << "PA3ABC uit plek 2 gehaald — Ctrl+Z zet terug";
        QTest::newRow("viewing key") << Mode::Viewing << "slot" << "PB1OLD uit plek 2 gehaald — Ctrl+Z zet terug";
        // Two participants, because the controller in slot 1 is counted along with PA3ABC.
        QTest::newRow("entry wis") << Mode::Entry << "wis" << "2 deelnemers weggehaald — Ctrl+Z zet terug";
        QTest::newRow("viewing delete") << Mode::Viewing << "delete" << "Ronde 1 verwijderd — Ctrl+Z zet terug";
    }
    void undoBringsEachRemovalBackExactly()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, removal);
        QFETCH(QString, hint);
        TwoRounds setup(mode);
        LiveRound &live = *setup.live;
        store::RecordSet &rounds = *setup.rounds;
        const QString untouched = QStringLiteral("R1:R1,PB1OLD|R2:R2,PA3ABC");
        // Has to listen before the removal, which is what sends the hint.
        QSignalSpy hints(&live, &LiveRound::removalHint);
        const RoundValue before = live.round();
        if (removal == QLatin1String("slot")) {
            QVERIFY(live.emptySlot(1));
        } else if (removal == QLatin1String("wis")) {
            QVERIFY(live.emptyAll());
        } else {
            live.deleteShown();
            QCOMPARE(rounds.count(), 1);
        }
        // The removal is written to the store first, so the undo has to restore a round that is
        // really gone there and not just drop unsaved edits.
        QVERIFY(live.saveNow());
        // Without this check a removal that did nothing would pass the comparison after the undo
        // as well.
        QVERIFY(storedRounds(*setup.db) != untouched);
        QVERIFY(!hints.isEmpty());
        QCOMPARE(hints.last().first().toString(), hint);
        QVERIFY(live.undoRemoval());
        QVERIFY(live.saveNow());
        QCOMPARE(storedRounds(*setup.db), untouched);
        // For the deleted round this also means that it is shown again, since the value held R1
        // before the removal.
        QCOMPARE(live.round(), before);
        // An empty hint is how the status text is taken away once the undo is done.
        QCOMPARE(hints.last().first().toString(), QString());
        QVERIFY(!live.undoRemoval());   // nothing more to take back
    }

    // What changed is told by the live round itself, once, where the request
    // was accepted: the call placed or the slot emptied, the fields edited,
    // the round saved. A value put into the store by anything else is no
    // change of the round: nothing learns of it.
    void theLiveRoundTellsWhatChangedAndNothingElseDoes()
    {
        TwoRounds setup(Mode::Entry);
        LiveRound &live = *setup.live;
        QSignalSpy placed(&live, &LiveRound::callPlaced);
        QSignalSpy emptied(&live, &LiveRound::slotEmptied);
        QSignalSpy edited(&live, &LiveRound::slotEdited);
        QSignalSpy saved(&live, &LiveRound::saved);
        // Gives the last slotEdited signal as a pair of row and field mask. It reads the last
        // entry without a check, so at least one signal must have come in before it is called.
        const auto lastEdit = [&edited] {
            return qMakePair(edited.last().at(0).toInt(), edited.last().at(1).toUInt());
        };
        QVERIFY(live.checkIn(QStringLiteral("PD1XYZ")));
        QCOMPARE(placed.size(), 1);
        // callPlaced and slotEmptied count slots from 1 and slotEdited counts rows from 0: the
        // same check-in is reported as 3 here and as 2 two lines down. Slots 1 and 2 are taken, so
        // slot 3 is the first free one.
        QCOMPARE(placed.first(), (QVariantList{3, QStringLiteral("PD1XYZ")}));
        QCOMPARE(edited.size(), 1);
        QCOMPARE(lastEdit(), qMakePair(2, fieldBit(SlotField::Call)));
        QVERIFY(live.editSlot(2, SlotField::Name, QStringLiteral("Piet")));
        QCOMPARE(lastEdit(), qMakePair(2, fieldBit(SlotField::Name)));
        QVERIFY(live.editSlot(2, SlotField::Qth, QStringLiteral("arnhem")));
        QCOMPARE(lastEdit(), qMakePair(2, fieldBit(SlotField::Qth)));
        // "arnhem" was kept in capitals, so this text equals what the slot holds. The edit is
        // accepted but sends no signal, and the count stays at 3: check-in, name and first place.
        QVERIFY(live.editSlot(2, SlotField::Qth, QStringLiteral("ARNHEM")));   // the value it holds
        QCOMPARE(edited.size(), 3);
        QVERIFY(live.emptySlot(2));
        QCOMPARE(emptied.size(), 1);
        QCOMPARE(emptied.first().first().toInt(), 3);
        // Emptying sends one signal whose mask joins the fields that held something: the call, the
        // name and the place set above.
        QCOMPARE(lastEdit(), qMakePair(2, fieldBit(SlotField::Call) | fieldBit(SlotField::Name) | fieldBit(SlotField::Qth)));
        // Five accepted requests have gone by and none of them saved; only the explicit saveNow()
        // may send the signal.
        QVERIFY(saved.isEmpty());
        QVERIFY(live.saveNow());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first(), (QVariantList{live.liveId(), false}));

        placed.clear();
        edited.clear();
        // Writes past the live round, straight into its record set. call5 belongs to row 4, so
        // that row and the controller's call are the ones that must stay as they were.
        setup.rounds->setValue(QStringLiteral("call5"), QStringLiteral("PE1XXX"));
        setup.rounds->setValue(QStringLiteral("rondecall"), QStringLiteral("PE1XXX"));
        QVERIFY(placed.isEmpty());
        QVERIFY(edited.isEmpty());
        QCOMPARE(live.round().rows[4].call, QString());
        QCOMPARE(live.round().controllerCall, QStringLiteral("R2"));
    }

    // A check-in and its time reach the file store in one transaction, with
    // the save; and so does a slot emptied with the time it forgets.
    void aCheckInIsOneTransactionWithItsTime()
    {
        fakes->clock.setLocal(QDateTime(QDate(2026, 12, 16), QTime(20, 31, 5)), 3600);
        TwoRounds setup(Mode::Entry);
        LiveRound &live = *setup.live;
        // Made before the first check-in, so that the time of that check-in is noted.
        history::CheckInTimes times(*setup.db, live);
        history::showCheckInTips(times, live);
        sqlite3 *handle = store::sqliteConnection(setup.db->sql());
        QVERIFY(handle);
        int transactions = 0;
        // Set after the setup has filled the database, so its own statements are not counted.
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, countTransaction, &transactions);
        QVERIFY(live.checkIn(QStringLiteral("PD1XYZ")));
        QCOMPARE(transactions, 0);   // nothing is written before the save
        QVERIFY(live.saveNow());
        // The changed round and its check-in time together make one transaction; written apart
        // they would count 2.
        QCOMPARE(transactions, 1);
        QVERIFY(live.emptySlot(2));
        QVERIFY(live.saveNow());
        QCOMPARE(transactions, 2);
        // The callback holds a pointer to a local counter that is destroyed before the setup and
        // its connection, so the trace is switched off once the counting is done.
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        // Emptying the slot must have removed the stored time too, leaving none for the round.
        QCOMPARE(store::CheckInStore(*setup.db).forRound(live.liveId()).size(), 0);
        QVERIFY(live.checkIn(QStringLiteral("PD1XYZ")));
        QVERIFY(live.saveNow());
        const QVector<store::CheckInTime> stored = store::CheckInStore(*setup.db).forRound(live.liveId());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().call, QStringLiteral("PD1XYZ"));
        // The check-in store counts slots from 0, like the rows of the value: 2 is slot 3.
        QCOMPARE(stored.first().slotIndex, 2);
    }

    void followingRefusesUndo()
    {
        TwoRounds setup(Mode::Following);
        QVERIFY(!setup.live->undoRemoval());
        QCOMPARE(storedRounds(*setup.db), QStringLiteral("R1:R1,PB1OLD|R2:R2,PA3ABC"));
    }

    void aStoredRoundShowsNoDistancesButTheLiveRoundKeepsItsOwn()
    {
        TwoRounds setup(Mode::Entry);
        LiveRound &live = *setup.live;
        store::RecordSet &rounds = *setup.rounds;
        // Given to R2, the live round, before browsing away; it must be back when R2 is shown
        // again.
        QVERIFY(live.editSlot(1, SlotField::Distance, QStringLiteral("42")));
        // Moving the record set is what shows another round: R1 comes into view, and its name may
        // be edited while its distance may not.
        rounds.moveFirst();
        QVERIFY(live.editSlot(1, SlotField::Name, QStringLiteral("Piet")));
        QCOMPARE(live.round().rows[1].distance, QString());
        // Its blank distance takes no edit: the stored one would go unseen.
        QVERIFY(!live.editSlot(1, SlotField::Distance, QStringLiteral("99")));
        QCOMPARE(live.round().rows[1].distance, QString());
        // R2 is the last round, so this returns to the live one: the mode is Entry again and the
        // distance of 42 is still held.
        rounds.moveLast();
        QCOMPARE(live.mode(), Mode::Entry);
        QCOMPARE(live.round().rows[1].distance, QStringLiteral("42"));
        QVERIFY(live.saveNow());
        // The blank distance box of a stored round changed nothing stored.
        store::RecordSet check(*setup.db, store::RondeTable, store::rondeColumns());
        check.open();
        // The record set was opened and not moved, so it stands on the first round, R1, which is
        // the one that got the name.
        QCOMPARE(check.text(QStringLiteral("naam2")), QStringLiteral("Piet"));
        QCOMPARE(check.text(QStringLiteral("weg2")), QString());
    }

    // The value's check-in time, the call box's tip and the stored time are
    // one: whatever path the call took, and after a browse away and back.
    void theValueHoldsTheCheckInTimeThatIsKeptAndStored_data()
    {
        // The steps are words joined by commas, run in order by the loop in the test. A word must
        // match one of its branches exactly, since an unknown one is passed over without a
        // failure.
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("timed");   // slot 3 holds a time taken now
        QTest::newRow("checked in") << Mode::Entry << "checkIn" << true;
        QTest::newRow("typed straight into a call box") << Mode::Entry << "typeCall" << true;
        QTest::newRow("checked in, browsed away and back") << Mode::Entry << "checkIn,save,away,back" << true;
        QTest::newRow("typed, browsed away and back") << Mode::Entry << "typeCall,save,away,back" << true;
        QTest::newRow("checked in, then emptied") << Mode::Entry << "checkIn,empty" << false;
        QTest::newRow("idle check-in adopts the round") << Mode::Idle << "checkIn" << true;
        // In Viewing the edit itself is accepted; only the time stays empty, because a call
        // corrected in an older round says nothing of when someone checked in.
        QTest::newRow("a stored round's call edited is no check-in") << Mode::Viewing << "typeCall" << false;
        QTest::newRow("following: check-in refused") << Mode::Following << "checkIn" << false;
        QTest::newRow("following: call typed refused") << Mode::Following << "typeCall" << false;
    }
    void theValueHoldsTheCheckInTimeThatIsKeptAndStored()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, steps);
        QFETCH(bool, timed);
        // Local time runs 3600 seconds ahead of UTC, so 20:31:05.400 becomes 19:31:05 UTC. The
        // extra 400 ms show that times are kept in whole seconds.
        fakes->clock.setLocal(QDateTime(QDate(2026, 12, 16), QTime(20, 31, 5, 400)), 3600);
        const QDateTime now(QDate(2026, 12, 16), QTime(19, 31, 5), Qt::UTC);
        TwoRounds setup(mode);
        LiveRound &live = *setup.live;
        store::RecordSet &rounds = *setup.rounds;
        history::CheckInTimes times(*setup.db, live);
        history::showCheckInTips(times, live);
        // Slot 3 is the first free slot of R2, so a check-in lands in the same row that the typed
        // call is given.
        const int row = 2;
        const QString call = QStringLiteral("PD1XYZ");
        const qint64 shownId = rounds.currentId();

        for (const QString &step : steps.split(QLatin1Char(','))) {
            // Only Idle and Entry take a check-in; a typed call is refused in Following alone.
            if (step == QLatin1String("checkIn"))
                QCOMPARE(live.checkIn(call), mode != Mode::Following && mode != Mode::Viewing);
            else if (step == QLatin1String("typeCall"))
                QCOMPARE(live.editSlot(row, SlotField::Call, call), mode != Mode::Following);
            else if (step == QLatin1String("empty"))
                QVERIFY(live.emptySlot(row));
            else if (step == QLatin1String("save"))
                QVERIFY(live.saveNow());
            else if (step == QLatin1String("away"))
                rounds.moveFirst();
            else if (step == QLatin1String("back"))
                rounds.moveLast();
            // Whatever was asked, the value never differs from what is kept.
            for (int r = 0; r < SlotCount; ++r)
                QCOMPARE(live.round().rows[r].checkInTime, times.timeOf(r));
        }
        // After "away,back" the same round must be shown again, otherwise the checks below would
        // read the row of another round.
        QCOMPARE(rounds.currentId(), shownId);
        QCOMPARE(live.round().rows[row].checkInTime, timed ? now : QDateTime());
        // The local hour is worked out from the machine's own time zone and the UTC part is fixed,
        // so the expected tip is right in any zone. Without a time the tip is empty.
        QCOMPARE(checkInTip(live.round().rows[row].checkInTime),
                 timed ? QStringLiteral("Aangemeld om %1 uur (19:31 UTC)").arg(now.toLocalTime().toString("HH:mm"))
                       : QString());
        QVERIFY(live.saveNow());
        QStringList stored;
        // The last two values go in with one arg() call, so a percent sign in the call could not
        // be taken for a place marker.
        for (const store::CheckInTime &t : store::CheckInStore(*setup.db).forRound(shownId))
            stored << QStringLiteral("%1 %2 %3").arg(t.slotIndex).arg(t.call, t.utc.toString(Qt::ISODate));
        // The whole list is compared, so a second time or one left behind by an emptied slot fails
        // too.
        QCOMPARE(stored, timed ? QStringList{QStringLiteral("2 PD1XYZ 2026-12-16T19:31:05Z")} : QStringList());
    }
};

QTEST_GUILESS_MAIN(RoundRequestsTest)
#include "test_roundrequests.moc"
