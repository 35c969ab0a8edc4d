#pragma once

// The log window's grid contents: a table over the message log as it is in
// memory, one row per entry, oldest first, six columns; or, while the window
// filters or sorts, the entries it shows in its order. Nothing is copied: each
// cell is read from its entry when the view asks for it, so a log of any length
// opens at once.

#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

class DataList;

class LogTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The column headings: "ID", "Queued", "Status", "Sent/Rec Time",
    // "Recipient", "Message".
    static const char* const kHeadings[6];

    explicit LogTableModel(const DataList& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Field j+1 of entry i in column j, "SENTR" shown as "SENT"; empty where the
    // entry has no such field. Fields after the sixth are not shown.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The log may have grown or shrunk: the rows follow it.
    void Reload();
    // Entries have changed in place: the view reads them again.
    void EntriesChanged();

    // Shows these entries of the log (indexes into it) in this order, read from
    // `rows` whenever asked, until the next call; nullptr: the whole log in its
    // own order again. The caller keeps `rows` alive and calls again after
    // changing it.
    void SetRows(const std::vector<std::uint32_t>* rows);
    // The index in the log of the entry shown in `row`.
    std::size_t EntryOf(int row) const;

    // A click on a column heading asks for that column's order (column -1: the
    // log's own); whoever keeps the rows sorts them and calls SetRows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  Q_SIGNALS:
    void SortRequested(int column, bool descending);

  private:
    const std::vector<std::string>& FieldsOf(std::size_t entryIndex) const;

    const DataList& log_;
    int rows_ = 0;
    const std::vector<std::uint32_t>* shown_ = nullptr;
    // The fields of the entry read last (its index in the log), as the view asks
    // for a row's cells in turn.
    mutable int cachedRow_ = -1;
    mutable std::string cachedEntry_;
    mutable std::vector<std::string> cachedFields_;
};

}  // namespace corvane
