#pragma once

// The address book window: the contacts in a grid of names and mobile numbers,
// with buttons to move through the rows and to add, edit and delete contacts.
// It changes the address book in memory as the user works and saves it, sorted
// by name, when it closes, however it is closed. OK also asks for the main
// window's recipient list to be rebuilt (RecipientListChanged).

#include <QDialog>

#include <cstddef>
#include <string>
#include "settings/window_layout.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;

namespace corvane {

class AddressGridModel;
struct AppSettings;
class DataList;
class TfrmEditEntry;

class TfrmAddress : public QDialog {
    Q_OBJECT
  public:
    // The address book it shows and edits, the groups that an import may add
    // to and an export writes out, the settings whose country code a typed
    // number takes, and where the window keeps its layout.
    TfrmAddress(DataList& addressList, DataList& groupList, const AppSettings& settings,
                LayoutStore layouts, QWidget* parent = nullptr);

    // The entry editor, which is created after this window.
    void SetEntryEditor(TfrmEditEntry& editor) { editor_ = &editor; }

    // Controls, top to bottom.
    QLabel* Panel1;
    QFrame* Panel3;
    QTableView* SGrid;
    QFrame* Panel2;
    QPushButton* Button1;  // "<<"
    QPushButton* Button2;  // "<"
    QPushButton* Button3;  // ">"
    QPushButton* Button4;  // ">>"
    QPushButton* btnEdit;
    QPushButton* btnNew;
    QPushButton* btnDelete;
    QPushButton* btnOK;
    QStatusBar* StatusBar1;
    QTimer* Timer1;
    // Beside the design's controls: in the grid's context menu, and on Ctrl+I
    // and Ctrl+E.
    QAction* ImportContacts1;
    QAction* ExportContacts1;

    const AddressGridModel& Model() const { return *model_; }
    // The current data row, counted from 0 (the heading row is not one).
    std::size_t CurrentRow() const;
    void SetCurrentRow(std::size_t row);

    // Event handlers.
    void FormShow();
    void FormClose();
    void btnOKClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Timer1Timer();
    void Panel2Resize();
    void ImportContacts1Click();
    void ExportContacts1Click();

  Q_SIGNALS:
    // The contacts changed in a way the main window's recipient list should show.
    void RecipientListChanged();

  public Q_SLOTS:
    // Every way of closing the window ends here, with the close steps first.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    TfrmEditEntry& Editor() const;
    // Shows the entry editor empty, for a new contact; true when it was closed
    // with OK.
    bool AskForNewContact();
    // Adds the contact in the editor's fields, or says why not; false then.
    bool AddContactFromEditor();

    DataList& addressList_;
    DataList& groupList_;
    const AppSettings& settings_;
    LayoutStore layouts_;
    TfrmEditEntry* editor_ = nullptr;
    AddressGridModel* model_;
};

}  // namespace corvane
