#pragma once

// The address book grid's data: a table model of two columns, "Name" and
// "Mobile Number", one row per address book row, read straight from the rows,
// so that a book of thousands of contacts opens without an object per cell.
// Changes go through the model so that the grid follows them.

#include <QAbstractTableModel>

#include "contacts/address_book.h"

namespace corvane {

class AddressGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit AddressGridModel(DataList& addressList, QObject* parent = nullptr);

    const AddressBookRows& Rows() const { return rows_; }

    // AddressBookRows::Fill, Add, Edit and Delete, with the grid told.
    void Fill();
    std::size_t Add(const std::string& name, const std::string& number);
    RowChange Edit(std::size_t row, const std::string& name, const std::string& number);
    RowChange Delete(std::size_t row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    void RowChanged(std::size_t row);

    AddressBookRows rows_;
};

}  // namespace corvane
