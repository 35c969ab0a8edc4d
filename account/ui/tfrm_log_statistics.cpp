/*
 * Shows the log's delivery figures in two tabs, per month and per recipient, each a stacked bar
 * chart beside a read-only table. ShowFigures keeps a copy of the statistics and turns its months
 * and recipients into parallel lists of labels and counts. It passes these to FillTable and
 * FillChart, and Copy puts the kept statistics on the clipboard as text. Both helpers rebuild
 * their output from scratch on each call, so showing new figures replaces the old ones.
 */
#include "account/ui/tfrm_log_statistics.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include "platform/ui/application.h"
#include "platform/ui/bit_button.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_setup.h"
#include "platform/win1252.h"

namespace corvane {

namespace {

// The states, in the order of the grid's status choice.
const char* const kStateNames[] = {"Pending", "Sent", "Received", "Failed"};

// Maps a state index, in kStateNames order, to its count; any index above 2 gives failed.
int CountOf(const StateCounts& counts, int state) {
    switch (state) {
        case 0:
            return counts.pending;
        case 1:
            return counts.sent;
        case 2:
            return counts.received;
        default:
            return counts.failed;
    }
}

QTableView* MakeTable(QStandardItemModel* model, QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setModel(model);
    // The table is read-only, lets several rows be selected at once, hides the row numbers and
    // makes each row 18 pixels high.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(18);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

QChartView* MakeChartView(QWidget* parent) {
    auto* view = new QChartView(parent);
    // Bars and texts are antialiased, and the view never shrinks below 320 by 260 pixels.
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 260);
    return view;
}

}  // namespace

TfrmLogStatistics::TfrmLogStatistics(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      monthsModel_(new QStandardItemModel(this)),
      recipientsModel_(new QStandardItemModel(this)) {
    setWindowTitle(QStringLiteral("Corvane Statistics"));
    setFont(ClassicFont(11));
    resize(860, 480);

    auto* column = new QVBoxLayout(this);
    tabFigures = new QTabWidget(this);
    // Each tab is one page with the chart on the left, stretched, and the table beside it; the
    // chart and grid members are set through the references.
    auto addTab = [this](const QString& title, QChartView*& chart, QTableView*& grid,
                         QStandardItemModel* model) {
        auto* page = new QWidget(tabFigures);
        auto* row = new QHBoxLayout(page);
        chart = MakeChartView(page);
        grid = MakeTable(model, page);
        row->addWidget(chart, 1);
        row->addWidget(grid);
        tabFigures->addTab(page, title);
    };
    addTab(QStringLiteral("Per &month"), chartMonths, gridMonths, monthsModel_);
    addTab(QStringLiteral("Per &recipient"), chartRecipients, gridRecipients, recipientsModel_);
    column->addWidget(tabFigures, 1);

    auto* buttons = new QHBoxLayout;
    btnCopy = new QPushButton(QStringLiteral("&Copy"), this);
    btnCopy->setToolTip(QStringLiteral("Both tables as text, to paste elsewhere"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    SetButtonKind(*btnClose, ButtonKind::Cancel);
    // With auto-default off, neither button becomes the default that Return presses.
    for (QPushButton* button : {btnCopy, btnClose})
        button->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnClose);
    column->addLayout(buttons);

    SetTabOrder({tabFigures, gridMonths, gridRecipients, btnCopy, btnClose});
    connect(btnCopy, &QPushButton::clicked, this, Guarded([this] { btnCopyClick(); }));
    // Close rejects the dialog, the same as the window's own close button.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLogStatistics::ShowFigures(const LogStatistics& statistics) {
    // Kept for btnCopyClick, which copies what was shown last.
    statistics_ = statistics;
    QStringList months;
    std::vector<StateCounts> monthCounts;
    for (const MonthFigures& month : statistics.months) {
        months << QString::fromStdString(month.Label());
        monthCounts.push_back(month.counts);
    }
    QStringList recipients;
    std::vector<StateCounts> recipientCounts;
    for (const RecipientFigures& recipient : statistics.recipients) {
        recipients << ToQString(recipient.recipient);
        recipientCounts.push_back(recipient.counts);
    }
    // Labels and counts line up by index: row i of each table and bar i of each chart come from
    // the same entry.
    FillTable(*monthsModel_, QStringLiteral("Month"), months, monthCounts);
    FillTable(*recipientsModel_, QStringLiteral("Recipient"), recipients, recipientCounts);
    FillChart(*chartMonths, months, monthCounts, false);
    FillChart(*chartRecipients, recipients, recipientCounts, true);
    // The table as wide as its figures, the chart taking the rest.
    for (QTableView* grid : {gridMonths, gridRecipients}) {
        grid->resizeColumnsToContents();
        // The fixed width is the header length plus both frames, plus a scroll bar's width and 2
        // pixels. This leaves room for a vertical scroll bar without hiding any column.
        grid->setFixedWidth(grid->horizontalHeader()->length() + 2 * grid->frameWidth() +
                            grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    }
}

void TfrmLogStatistics::FillTable(QStandardItemModel& model, const QString& heading,
                                  const QStringList& categories,
                                  const std::vector<StateCounts>& counts) {
    // Clearing drops the rows and headings of the previous figures.
    model.clear();
    QStringList headings{heading};
    for (const char* state : kStateNames)
        headings << QString::fromLatin1(state);
    headings << QStringLiteral("Total");
    model.setHorizontalHeaderLabels(headings);
    for (int row = 0; row < categories.size(); ++row) {
        // There are six columns: the category, the four states and the total. `counts` must have
        // at least as many entries as `categories`.
        QList<QStandardItem*> items{new QStandardItem(categories[row])};
        const StateCounts& figures = counts[std::size_t(row)];
        for (int state = 0; state < 4; ++state)
            items << new QStandardItem(QString::number(CountOf(figures, state)));
        items << new QStandardItem(QString::number(figures.Total()));
        // The figures are right-aligned; the first column, the label, keeps the default alignment.
        for (qsizetype i = 1; i < items.size(); ++i)
            items[i]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model.appendRow(items);
    }
}

void TfrmLogStatistics::FillChart(QChartView& view, const QStringList& categories,
                                  const std::vector<StateCounts>& counts, bool horizontal) {
    auto* chart = new QChart;
    // The desktop's colours around the bars: no background of the chart's own,
    // its texts and lines in the palette's.
    const QPalette colours = palette();
    // A lightness below 128 on the 0 to 255 scale counts as a dark desktop and picks the dark
    // theme.
    const bool dark = colours.color(QPalette::Window).lightness() < 128;
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setLabelColor(colours.color(QPalette::WindowText));

    QAbstractBarSeries* series =
        horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                   : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
    // Horizontal bars run from the bottom up: the first recipient goes on top.
    QStringList shown = categories;
    if (horizontal)
        std::reverse(shown.begin(), shown.end());
    int highest = 0;
    for (int state = 0; state < 4; ++state) {
        auto* set = new QBarSet(QString::fromLatin1(kStateNames[state]));
        for (int i = 0; i < shown.size(); ++i) {
            // For horizontal bars the counts are read from the back to match the reversed labels.
            // With three recipients A, B and C, shown is C, B, A, so i = 0 reads counts[2], which
            // belongs to C.
            const std::size_t index =
                horizontal ? counts.size() - 1 - std::size_t(i) : std::size_t(i);
            *set << CountOf(counts[index], state);
        }
        series->append(set);
    }
    for (const StateCounts& figures : counts)
        highest = std::max(highest, figures.Total());
    chart->addSeries(series);

    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(shown);
    auto* valueAxis = new QValueAxis;
    // The top is at least 1, so the range stays valid with no entries or with all zeros;
    // applyNiceNumbers then rounds the range out.
    valueAxis->setRange(0, std::max(1, highest));
    valueAxis->setLabelFormat(QStringLiteral("%d"));
    valueAxis->applyNiceNumbers();
    if (!horizontal)
        categoryAxis->setLabelsAngle(-90);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(categoryAxis), static_cast<QAbstractAxis*>(valueAxis)}) {
        axis->setLabelsColor(colours.color(QPalette::WindowText));
        axis->setLabelsFont(font());
        axis->setGridLineColor(colours.color(QPalette::Mid));
    }
    // For horizontal bars the category axis sits on the left and the values run along the bottom;
    // vertical bars swap the two.
    chart->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);

    // The view owns its chart; the one shown before goes with it.
    QChart* previous = view.chart();
    view.setChart(chart);
    delete previous;
}

void TfrmLogStatistics::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::AsPlaced);
}

void TfrmLogStatistics::btnCopyClick() {
    // The text comes from the statistics last passed to ShowFigures, read as UTF-8.
    QApplication::clipboard()->setText(QString::fromUtf8(StatisticsText(statistics_)));
}

}  // namespace corvane
