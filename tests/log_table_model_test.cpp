// The log grid's model: the log in memory as a table, checked by Qt's model
// tester and for what each cell shows.

#include "account/log_table_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "platform/win1252.h"
#include "storage/data_files.h"

namespace corvane {
namespace {

using Texts = std::vector<std::string>;

// Reads the display text, since data() is called with its default role.
QString Cell(const LogTableModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
}

QStringList Row(const LogTableModel& model, int row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << Cell(model, row, column);
    return cells;
}

// Each test fills this log and then builds the model on it; later changes to the log reach the
// model through EntriesChanged or Reload.
class LogTableModelTest : public ::testing::Test {
  protected:
    DataList log{kLogFileName};
};

// In Fatal mode the tester stops the test at the first breach of Qt's model rules in any step that
// follows.
TEST_F(LogTableModelTest, PassesTheModelTester) {
    // The second entry is short and the third empty, so rows with missing fields are checked too.
    log.Assign({"1,\"05 May 2008 14:03:09\",QUEUED,,Ann,Hi", "2,x,SENTR", ""});
    LogTableModel model(log);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    log.Append("3,y,SENT,,Bob,\"Hello there\"");
    model.Reload();
    log.Set(0, "1,\"05 May 2008 14:03:09\",FAILED,,Ann,Hi");
    model.EntriesChanged();
    log.Clear();
    model.EntriesChanged();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(LogTableModelTest, EachEntryIsARowOfItsSixFields) {
    log.Assign({
        "1042,\"05 May 2008 14:03:09\",RECEIVED,\"05 May 2008 14:03:29\",Ann,\"Hi there\"",
        "1043,\"05 May 2008 14:04:00\",SENTR,,\"Front Desk\",\"caf\xE9 \xA3"
        "5\"",
        "1044,\"05 May 2008 14:05:00\",QUEUED",  // a short entry: the rest stays empty
        "1045,a,SENT,b,c,d,e,f",                 // fields after the sixth are not shown
    });
    const LogTableModel model(log);

    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 6);
    // Log text is Windows-1252: row 1's bytes E9 and A3 are expected as é and £.
    EXPECT_EQ(Row(model, 0), (QStringList{"1042", "05 May 2008 14:03:09", "RECEIVED",
                                          "05 May 2008 14:03:29", "Ann", "Hi there"}));
    // "SENTR" (sent, its delivery report still due) shows as "SENT".
    EXPECT_EQ(Row(model, 1), (QStringList{"1043", "05 May 2008 14:04:00", "SENT", "", "Front Desk",
                                          QString::fromUtf8("café £5")}));
    // A short entry fills its missing cells with empty text rather than dropping the row.
    EXPECT_EQ(Row(model, 2), (QStringList{"1044", "05 May 2008 14:05:00", "QUEUED", "", "", ""}));
    EXPECT_EQ(Row(model, 3), (QStringList{"1045", "a", "SENT", "b", "c", "d"}));

    QStringList headings;
    for (int column = 0; column < 6; ++column)
        headings << model.headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headings,
              (QStringList{"ID", "Queued", "Status", "Sent/Rec Time", "Recipient", "Message"}));
    // No editing.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // An invalid EditRole value, together with the missing editable flag, keeps views from
    // editing.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
}

// SetRows makes the model show the given entry indexes in their order; EntryOf maps a shown row
// back to its entry.
TEST_F(LogTableModelTest, ShowsTheRowsItIsGivenInTheirOrder) {
    log.Assign({"1,a,QUEUED,,Ann,Hi", "2,b,SENTR,,Bob,Yo", "3,c,FAILED,,Cy,Hey"});
    LogTableModel model(log);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy sortRequests(&model, &LogTableModel::SortRequested);

    std::vector<std::uint32_t> rows{2, 0};
    model.SetRows(&rows);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Row(model, 0), (QStringList{"3", "c", "FAILED", "", "Cy", "Hey"}));
    EXPECT_EQ(Row(model, 1), (QStringList{"1", "a", "QUEUED", "", "Ann", "Hi"}));
    // Shown row 0 holds entry 2, because rows[0] is 2.
    EXPECT_EQ(model.EntryOf(0), 2u);

    // An entry changed in place shows its new fields in its row.
    log.Set(0, "1,a,RECEIVED,,Ann,Hi");
    // Entry 0 is shown in row 1 here, so the new status appears there.
    model.EntriesChanged();
    EXPECT_EQ(Cell(model, 1, 2), "RECEIVED");

    rows = {1};
    model.SetRows(&rows);
    EXPECT_EQ(Row(model, 0), (QStringList{"2", "b", "SENT", "", "Bob", "Yo"}));
    rows.clear();
    // An empty list shows no rows, while nullptr goes back to every entry in log order, where
    // EntryOf(2) is 2.
    model.SetRows(&rows);
    EXPECT_EQ(model.rowCount(), 0);
    model.SetRows(nullptr);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.EntryOf(2), 2u);

    // Sorting is asked of whoever keeps the rows.
    model.sort(1, Qt::DescendingOrder);
    // The model does not sort itself; it emits the column and whether the order is descending, so
    // -1 with the default ascending order gives false.
    model.sort(-1);
    ASSERT_EQ(sortRequests.count(), 2);
    EXPECT_EQ(sortRequests[0], (QList<QVariant>{1, true}));
    EXPECT_EQ(sortRequests[1], (QList<QVariant>{-1, false}));
}

TEST_F(LogTableModelTest, RowsFollowTheLogWhenReloaded) {
    log.Assign({"1,a,QUEUED,,Ann,Hi"});
    LogTableModel model(log);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    log.Set(0, "1,a,SENTR,,Ann,Hi");
    model.EntriesChanged();
    // One change in place gives a single dataChanged signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Cell(model, 0, 2), "SENT");

    log.Append("2,b,QUEUED,,Bob,Yo");
    // Appending alone leaves the row count as it was; only Reload picks up the new entry.
    EXPECT_EQ(model.rowCount(), 1);  // until the grid is set up again
    model.Reload();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Cell(model, 1, 4), "Bob");
}

}  // namespace
}  // namespace corvane
