/*
 * Serves the log to a Qt view as a read-only table. Rows come either straight from the log,
 * counted in rows_, or from the index list handed to SetRows. Each cell is split out of its
 * entry's comma text only when asked for, and the last split entry is cached because a view asks
 * for one row's cells in turn. Reload and SetRows reset the model, while EntriesChanged only
 * signals changed cells unless the whole log's length has moved. Sorting is passed on through
 * SortRequested, and the sorted rows come back through SetRows.
 */
#include "account/log_table_model.h"

#include "account/message_log.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

namespace corvane {

const char* const LogTableModel::kHeadings[6] = {"ID",        "Queued", "Status", "Sent/Rec Time",
                                                 "Recipient", "Message"};

LogTableModel::LogTableModel(const DataList& log, QObject* parent)
    : QAbstractTableModel(parent), log_(log), rows_(int(log.Count())) {}

int LogTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // rows_ is the count taken at the last reset, not log_.Count(), so the row count the view sees
    // changes only inside a reset.
    return shown_ != nullptr ? int(shown_->size()) : rows_;
}

std::size_t LogTableModel::EntryOf(int row) const {
    return shown_ != nullptr ? (*shown_)[std::size_t(row)] : std::size_t(row);
}

void LogTableModel::SetRows(const std::vector<std::uint32_t>* rows) {
    // The whole log again, as long as it was: only the cells may have changed.
    if (rows == nullptr && shown_ == nullptr && rows_ == int(log_.Count())) {
        EntriesChanged();
        return;
    }
    beginResetModel();
    shown_ = rows;
    rows_ = int(log_.Count());
    // Forces the next cell read to split its entry again.
    cachedRow_ = -1;
    endResetModel();
}

void LogTableModel::sort(int column, Qt::SortOrder order) {
    // The model never reorders itself; the keeper of the rows answers by calling SetRows.
    emit SortRequested(column, order == Qt::DescendingOrder);
}

int LogTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(kLogFieldCount);
}

const std::vector<std::string>& LogTableModel::FieldsOf(std::size_t entryIndex) const {
    const std::string& entry = log_[entryIndex];
    // A hit needs both the same index and the same text, so an entry changed in place is split
    // again even when cachedRow_ still names it.
    if (int(entryIndex) != cachedRow_ || entry != cachedEntry_) {
        cachedFields_ = SplitCommaText(entry, kLogFieldCount);
        cachedEntry_ = entry;
        cachedRow_ = int(entryIndex);
    }
    return cachedFields_;
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The log shrinks only by a Reload, but a view may ask in between.
    const std::size_t entry = EntryOf(index.row());
    // Returns an empty cell rather than reading past the log's end.
    if (entry >= log_.Count())
        return QString();
    const std::vector<std::string>& fields = FieldsOf(entry);
    const auto column = std::size_t(index.column());
    if (column >= fields.size())
        return QString();
    if (column == kLogStatus)
        return ToQString(ShownStatus(fields[column]));
    return ToQString(fields[column]);
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= int(kLogFieldCount))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kHeadings[section]);
}

Qt::ItemFlags LogTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void LogTableModel::Reload() {
    beginResetModel();
    rows_ = int(log_.Count());
    cachedRow_ = -1;
    endResetModel();
}

void LogTableModel::EntriesChanged() {
    cachedRow_ = -1;
    // With the whole log shown and its length changed, a dataChanged over the old row count would
    // be wrong, so the model is reset instead.
    if (shown_ == nullptr && rows_ != int(log_.Count())) {
        Reload();
        return;
    }
    // Skipped on an empty table, where index(-1, ...) would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(kLogFieldCount) - 1));
}

}  // namespace corvane
