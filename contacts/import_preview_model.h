#pragma once

// The rows of an import's preview as a table model over the plan: what each
// contact of the file becomes (name, number, groups), its state, and whether
// the conversion changed it. The name column carries the row's tick. A file of
// 50,000 contacts is 50,000 plan rows and no object per cell.

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "contacts/contact_import.h"

namespace corvane {

// The counts line under the preview: how many rows of each state, how many
// converted, and what OK does.
std::string ImportCountsText(const ImportCounts& counts);

// The state column's text of a row.
std::string RowStateText(const ImportRow& row);

class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { NameColumn, NumberColumn, GroupsColumn, StateColumn, ConvertedColumn, Columns };

    explicit ImportPreviewModel(ImportPlan& plan, QObject* parent = nullptr);

    // Shows the rows the plan got since the last call.
    void ShowNewRows();
    // Ticks or unticks a row, or sets what an other-number row does.
    void SetTicked(int row, bool ticked);
    void SetChoice(const std::vector<int>& rows, RowChoice choice);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  Q_SIGNALS:
    // A tick or a choice changed what OK does.
    void CountsChanged();

  private:
    void RowChanged(int row);

    ImportPlan& plan_;
    int shown_ = 0;
};

}  // namespace corvane
