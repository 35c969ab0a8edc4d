#pragma once

// The preview of an import: every contact of the file with what will be
// stored and its state, read while the window is up (a progress bar and Cancel
// while it reads, the rows filling in as they come). Rows can be unticked; for
// a name already present with another number the user chooses to keep the
// stored number, replace it, or add the row as a second contact. OK adds what
// is ticked in one save of the address book (and of the groups, for the file's
// categories); Cancel, Escape or the close box change nothing.

#include <QDialog>
#include <memory>
#include <string>

#include "contacts/contact_import.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace corvane {

class ImportPreviewModel;
struct AppSettings;

class ImportPreviewDialog : public QDialog {
    Q_OBJECT
  public:
    // `reader` has opened the file; the dialog reads it once shown.
    ImportPreviewDialog(ContactFileReader& reader, DataList& addressList, DataList& groupList,
                        const AppSettings& settings, QWidget* parent = nullptr);
    ~ImportPreviewDialog() override;

    QLabel* lblFile;
    QTableView* grdRows;
    QLabel* lblCounts;
    QLabel* lblChoice;
    QPushButton* btnKeep;
    QPushButton* btnReplace;
    QPushButton* btnAddSecond;
    QProgressBar* pbReading;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    bool Reading() const { return reading_; }
    const ImportPlan& Plan() const { return plan_; }
    ImportPreviewModel& Model() const { return *model_; }
    // What OK did.
    const ImportResult& Result() const { return result_; }

    // Starts reading the file, the first time the dialog is shown.
    void FormShow();
    void btnOKClick();
    // Sets what the selected rows with another number do.
    void ChooseForSelected(RowChoice choice);

  public Q_SLOTS:
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void ReadSome();
    void ReadingEnded();
    void ShowCounts();
    // The choice buttons act on the selected rows with another number: enabled
    // when the selection holds one.
    void ShowChoiceButtons();

    ContactFileReader& reader_;
    DataList& addressList_;
    DataList& groupList_;
    const AppSettings& settings_;
    ImportPlan plan_;
    ImportPreviewModel* model_;
    QTimer* readTimer_;
    bool reading_ = false;
    bool started_ = false;
    ImportResult result_;
};

}  // namespace corvane
