#include "platform/ui/panel_status_bar.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

#include "platform/win1252.h"

namespace corvane {

PanelStatusBar::PanelStatusBar(std::initializer_list<int> panel_widths, QWidget* parent)
    : QStatusBar(parent) {
    for (int width : panel_widths) {
        auto* panel = new QLabel(this);
        panel->setFixedWidth(width);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        addWidget(panel);
        panels_.push_back(panel);
    }
    FixPanelHeights();
}

void PanelStatusBar::AddBesidePanels(QWidget* widget) {
    addWidget(widget);
    extras_.push_back(widget);
    FixPanelHeights();
}

void PanelStatusBar::FixPanelHeights() {
    // A panel of fixed size takes a new text without asking the bar to lay
    // itself out again: a send that sets a panel's text for every message
    // repaints that panel alone. What stands beside the panels is as high as
    // they are, so the bar keeps its height whatever shows there.
    int height = 0;
    for (QLabel* panel : panels_) {
        panel->setMinimumHeight(0);
        panel->setMaximumHeight(QWIDGETSIZE_MAX);
        height = std::max(height, panel->sizeHint().height());
    }
    for (QLabel* panel : panels_)
        panel->setFixedHeight(height);
    for (QWidget* extra : extras_)
        extra->setFixedHeight(height);
}

void PanelStatusBar::changeEvent(QEvent* event) {
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FixPanelHeights();
}

std::string PanelStatusBar::PanelText(int index) const {
    return FromQString(panels_.at(index)->text());
}

void PanelStatusBar::SetPanelText(int index, const std::string& text) {
    panels_.at(index)->setText(ToQString(text));
}

}  // namespace corvane
