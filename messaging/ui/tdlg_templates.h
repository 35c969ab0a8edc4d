#pragma once

// Edit > Templates...: the user's named message texts, kept in Templates.dat in
// the data folder. Add keeps the editor's message under a new name, Rename and
// Delete change the list, Use (or a double click, or Enter) hands the chosen
// text back for the editor. Each change is saved at once; the file is read
// afresh each time the dialog opens, and a damaged file is kept aside as a copy
// (the user told where) before the entries that could be read are written back.

#include <QDialog>
#include <string>

#include "messaging/message_templates.h"
#include "storage/data_files.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace corvane {

struct AppSettings;
class TdlgTemplateName;

class TdlgTemplates : public QDialog {
    Q_OBJECT
  public:
    TdlgTemplates(const AppSettings& settings, QWidget* parent = nullptr);
    // The dialog that asks for a name, created after this one.
    void SetNameDialog(TdlgTemplateName& dialog) { nameDialog_ = &dialog; }

    // Before showing: the editor's text, which Add keeps.
    void SetMessage(std::string text) { message_ = std::move(text); }
    // After Use: the text chosen.
    const std::string& ChosenText() const { return chosen_; }

    QLabel* Label1;  // "Templates:"
    QListWidget* lbTemplates;
    QLabel* Label2;  // "Text:"
    QPlainTextEdit* memoText;
    QPushButton* btnUse;
    QPushButton* btnAdd;
    QPushButton* btnRename;
    QPushButton* btnDelete;
    QPushButton* btnClose;

    void FormShow();
    void btnUseClick();
    void btnAddClick();
    void btnRenameClick();
    void btnDeleteClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LoadTemplates();
    void SaveTemplates();
    void FillList(int current);
    void ShowCurrent();
    int CurrentIndex() const;
    // The name typed into the name dialog, or false when it was cancelled.
    bool AskName(const std::string& start, std::string& name);

    const AppSettings& settings_;
    TdlgTemplateName* nameDialog_ = nullptr;
    DataList file_{kTemplateFileName};
    TemplateList templates_;
    std::string message_;
    std::string chosen_;
};

}  // namespace corvane
