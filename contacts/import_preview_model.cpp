/*
 * Shows an ImportPlan's rows as a five-column table that builds each cell from the plan row on
 * every call, so no per-cell objects are kept. Rows appear only when ShowNewRows is called, so
 * shown_ can lag behind plan_.Count() while the plan grows. Ticks arrive through setData or
 * SetTicked and choices through SetChoice. Each writes into the plan, repaints the whole row and
 * emits CountsChanged, so the caller can rebuild the counts line with ImportCountsText.
 * RowStateText supplies the state column, and the same check-state rule drives data, setData and
 * flags.
 */
#include "contacts/import_preview_model.h"

#include "platform/win1252.h"

namespace corvane {

namespace {

// Puts the separator only between texts, so {"name", "number"} with ", " gives "name, number", and
// an empty list gives "".
std::string Join(const std::vector<std::string>& texts, const char* separator) {
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty())
            joined += separator;
        joined += text;
    }
    return joined;
}

// Picks the singular word only for exactly one, so 1 gives "1 row" while 0 and 2 give "0 rows" and
// "2 rows".
std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string ImportCountsText(const ImportCounts& counts) {
    std::string text = Counted(counts.rows, "row", "rows") + ": " + std::to_string(counts.newRows) +
                       " new, " + std::to_string(counts.present) + " already present, " +
                       std::to_string(counts.otherNumber) + " with another number, " +
                       std::to_string(counts.noNumber) + " without a number; " +
                       std::to_string(counts.converted) + " converted. OK adds " +
                       Counted(counts.toAdd, "contact", "contacts");
    // The replace clause appears only when some number would be replaced; otherwise the sentence
    // ends after the contacts added.
    if (counts.toReplace > 0)
        text += " and replaces " + Counted(counts.toReplace, "number", "numbers");
    return text + ".";
}

// The three plain states return at once; OtherNumber breaks out so the stored number and the row's
// choice can be added.
std::string RowStateText(const ImportRow& row) {
    switch (row.state) {
        case RowState::New:
            return "New";
        case RowState::Present:
            return "Already present (skipped)";
        case RowState::NoNumber:
            return "No number (skipped)";
        case RowState::OtherNumber:
            break;
    }
    std::string text = "Other number (stored: " + row.storedNumber + "): ";
    switch (row.choice) {
        case RowChoice::Keep:
            return text + "keep";
        case RowChoice::Replace:
            return text + "replace";
        case RowChoice::AddSecond:
            return text + "add as second contact";
    }
    // Reached only when the choice matches none of the three cases; the text then ends after the
    // colon.
    return text;
}

ImportPreviewModel::ImportPreviewModel(ImportPlan& plan, QObject* parent)
    : QAbstractTableModel(parent), plan_(plan) {}

void ImportPreviewModel::ShowNewRows() {
    const int count = static_cast<int>(plan_.Count());
    // Returning here avoids announcing an empty insertion, which would have a last row before the
    // first.
    if (count == shown_)
        return;
    // Qt needs beginInsertRows before the count changes and endInsertRows after it. For example,
    // with shown_ 10 and 25 plan rows, rows 10 to 24 are announced.
    beginInsertRows(QModelIndex(), shown_, count - 1);
    shown_ = count;
    endInsertRows();
    emit CountsChanged();
}

void ImportPreviewModel::RowChanged(int row) {
    // The whole row is repainted, since a tick changes the name cell and a choice changes the
    // state text.
    emit dataChanged(index(row, 0), index(row, Columns - 1));
}

void ImportPreviewModel::SetTicked(int row, bool ticked) {
    // Rows the plan holds but the view has not been shown yet are ignored.
    if (row < 0 || row >= shown_)
        return;
    plan_.SetTicked(static_cast<std::size_t>(row), ticked);
    RowChanged(row);
    emit CountsChanged();
}

void ImportPreviewModel::SetChoice(const std::vector<int>& rows, RowChoice choice) {
    for (const int row : rows) {
        if (row < 0 || row >= shown_)
            continue;
        plan_.SetChoice(static_cast<std::size_t>(row), choice);
        RowChanged(row);
    }
    // Emitted once after the whole batch, even when no row was in range.
    emit CountsChanged();
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : shown_;
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    // Plan rows not yet announced through ShowNewRows stay invisible to views.
    if (!index.isValid() || index.row() >= shown_)
        return {};
    const ImportRow& row = plan_[static_cast<std::size_t>(index.row())];
    // Only tickable rows get a checkbox, and only in the name column; every other cell has no
    // check state.
    if (role == Qt::CheckStateRole && index.column() == NameColumn && row.Tickable())
        return row.ticked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ToolTipRole) {
        // What the file says, where the conversion changed it.
        if (!row.Converted())
            return {};
        return QStringLiteral("In the file: ") + row.source.name + QStringLiteral(", ") +
               row.source.number;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
        case NameColumn:
            return ToQString(row.name);
        case NumberColumn:
            return ToQString(row.number);
        case GroupsColumn:
            return ToQString(Join(row.groups, "; "));
        case StateColumn:
            return ToQString(RowStateText(row));
        // Lists which fields the conversion changed. For example, both give "name, number" and
        // neither gives an empty cell.
        case ConvertedColumn: {
            std::vector<std::string> what;
            if (row.nameConverted)
                what.push_back("name");
            if (row.numberConverted)
                what.push_back("number");
            return ToQString(Join(what, ", "));
        }
        default:
            return {};
    }
}

bool ImportPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Returning false tells the view that only check-state edits of the name column are accepted.
    if (!index.isValid() || index.column() != NameColumn || role != Qt::CheckStateRole)
        return false;
    const ImportRow& row = plan_[static_cast<std::size_t>(index.row())];
    if (!row.Tickable())
        return false;
    // Goes through SetTicked, which checks the row against shown_, repaints it and emits
    // CountsChanged.
    SetTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
        case NameColumn:
            return QStringLiteral("Name");
        case NumberColumn:
            return QStringLiteral("Mobile Number");
        case GroupsColumn:
            return QStringLiteral("Groups");
        case StateColumn:
            return QStringLiteral("State");
        case ConvertedColumn:
            return QStringLiteral("Converted");
        default:
            return {};
    }
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Matches the rule in data, so only rows that show a check state can be ticked by the user.
    if (index.column() == NameColumn && plan_[static_cast<std::size_t>(index.row())].Tickable())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

}  // namespace corvane
