/*
 * Wraps AddressBookRows in a two-column Qt table model and brackets each change with the matching
 * model notifications so that attached views follow it. Fill resets the whole model. Add either
 * inserts a row or reports the reused blank row as changed. Edit and Delete report their row as
 * changed. data builds each cell's text on demand from the rows, converted with ToQString.
 */
#include "contacts/address_grid_model.h"

#include "platform/win1252.h"

namespace corvane {

namespace {
constexpr int kColumns = 2;
}  // namespace

AddressGridModel::AddressGridModel(DataList& addressList, QObject* parent)
    : QAbstractTableModel(parent), rows_(addressList) {}

void AddressGridModel::Fill() {
    beginResetModel();
    rows_.Fill();
    endResetModel();
}

std::size_t AddressGridModel::Add(const std::string& name, const std::string& number) {
    const std::size_t before = rows_.Count();
    // After Fill, the filled count is below the row count only while an empty book's blank row is
    // unfilled: 0 against 1.
    if (rows_.EntryRowCount() < before) {
        // The blank first row of an empty book takes the contact.
        const std::size_t row = rows_.Add(name, number);
        RowChanged(row);
        return row;
    }
    const int first = static_cast<int>(before);
    // The new row goes at the bottom, at the old count. beginInsertRows has to come before the
    // rows grow so that views see the counts change in step.
    beginInsertRows(QModelIndex(), first, first);
    const std::size_t row = rows_.Add(name, number);
    endInsertRows();
    return row;
}

RowChange AddressGridModel::Edit(std::size_t row, const std::string& name,
                                 const std::string& number) {
    const RowChange change = rows_.Edit(row, name, number);
    // Emitted whatever the RowChange, so a blank row that Delete marks deleted is redrawn as well.
    RowChanged(row);
    return change;
}

RowChange AddressGridModel::Delete(std::size_t row) {
    const RowChange change = rows_.Delete(row);
    RowChanged(row);
    return change;
}

void AddressGridModel::RowChanged(std::size_t row) {
    const int at = static_cast<int>(row);
    // Covers both cells of the row, for the display role only.
    emit dataChanged(index(at, 0), index(at, kColumns - 1), {Qt::DisplayRole});
}

int AddressGridModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invalid root index has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.Count());
}

int AddressGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant AddressGridModel::data(const QModelIndex& index, int role) const {
    // checkIndex turns away out-of-range or foreign indexes before rows_.at could throw; any role
    // other than display gives an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != Qt::DisplayRole)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Column 1, the only other column that passes the check, shows the number.
    return ToQString(index.column() == 0 ? rows_.NameText(row) : rows_.NumberText(row));
}

QVariant AddressGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and roles other than display are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case 0:
            return QStringLiteral("Name");
        case 1:
            return QStringLiteral("Mobile Number");
        default:
            return {};
    }
}

// ItemIsEditable is left out, so views cannot start in-place editing.
Qt::ItemFlags AddressGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Shown and picked, never edited in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace corvane
