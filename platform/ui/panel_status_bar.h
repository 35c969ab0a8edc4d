#pragma once

// A status bar divided into fixed-width text panels, numbered from 0 left to right,
// of the height their font gives them.

#include <QStatusBar>
#include <initializer_list>
#include <string>
#include <vector>

class QLabel;

namespace corvane {

class PanelStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    PanelStatusBar(std::initializer_list<int> panel_widths, QWidget* parent = nullptr);

    QLabel* Panel(int index) const { return panels_.at(index); }
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // Panel texts are Windows-1252 text.
    std::string PanelText(int index) const;
    void SetPanelText(int index, const std::string& text);

    // Adds a widget after the panels (and after those added before it), as
    // high as the panels.
    void AddBesidePanels(QWidget* widget);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void FixPanelHeights();

    std::vector<QLabel*> panels_;
    std::vector<QWidget*> extras_;
};

}  // namespace corvane
