#pragma once

// The log's statistics: messages per month over the last twelve months and per
// recipient (the twenty with most messages), each split by state, as a bar chart
// and, beside it, a table with the same figures. Copy puts both tables on the
// clipboard as text.

#include <QDialog>

#include "account/log_statistics.h"

class QChart;
class QChartView;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace corvane {

class TfrmLogStatistics : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmLogStatistics(QWidget* parent = nullptr);

    QTabWidget* tabFigures;
    QChartView* chartMonths;
    QTableView* gridMonths;
    QChartView* chartRecipients;
    QTableView* gridRecipients;
    QPushButton* btnCopy;
    QPushButton* btnClose;

    // The figures the dialog shows from now on.
    void ShowFigures(const LogStatistics& statistics);
    const LogStatistics& Figures() const { return statistics_; }

    void btnCopyClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FillChart(QChartView& view, const QStringList& categories,
                   const std::vector<StateCounts>& counts, bool horizontal);
    void FillTable(QStandardItemModel& model, const QString& heading, const QStringList& categories,
                   const std::vector<StateCounts>& counts);

    LogStatistics statistics_;
    QStandardItemModel* monthsModel_;
    QStandardItemModel* recipientsModel_;
};

}  // namespace corvane
