#pragma once

// The log window's grid contents: a table over the message log as it is in
// memory, one row per entry, oldest first, six columns. Nothing is copied: each
// cell is read from its entry when the view asks for it, so a log of any length
// opens at once.

#include <QAbstractTableModel>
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

  private:
    const std::vector<std::string>& FieldsOf(int row) const;

    const DataList& log_;
    int rows_ = 0;
    // The fields of the entry read last, as the view asks for a row's cells in turn.
    mutable int cachedRow_ = -1;
    mutable std::string cachedEntry_;
    mutable std::vector<std::string> cachedFields_;
};

}  // namespace corvane
