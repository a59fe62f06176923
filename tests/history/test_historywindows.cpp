#include <QtTest>
class HistoryWindowsTest : public QObject { Q_OBJECT };
QTEST_MAIN(HistoryWindowsTest)
#include "test_historywindows.moc"
