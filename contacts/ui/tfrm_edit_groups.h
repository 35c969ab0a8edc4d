#pragma once

// The group editor: pick a group, move contact names between the "Not in group"
// and "In group" lists, start a new group, and save. A group is saved when the
// editor is left with OK after a change, or when the user agrees to save before
// another group is shown; OK also writes the groups while an earlier save of them
// failed. OK and Cancel ask for the main window's recipient list
// to be rebuilt (RecipientListChanged); the close box leaves everything as it is.

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace corvane {

class DataList;
struct RecipientLists;
class SortedListBox;
class TfrmNewGroup;

class TfrmEditGroups : public QDialog {
    Q_OBJECT
  public:
    // The groups it shows and edits, and the recipient lists it takes the
    // contacts' names from.
    TfrmEditGroups(DataList& groupList, const RecipientLists& recipients,
                   QWidget* parent = nullptr);

    // The new group dialog, which is created after this window.
    void SetNewGroupDialog(TfrmNewGroup& dialog) { newGroup_ = &dialog; }

    QComboBox* cbGrpNames;
    QPushButton* btnNewGroup;
    QLabel* Label1;
    SortedListBox* lbNameList;
    QLabel* Label2;
    SortedListBox* lbGroupList;
    QPushButton* Select1;    // ">"
    QPushButton* SelectAll;  // ">>"
    QPushButton* Remove1;    // "<"
    QPushButton* RemoveAll;  // "<<"
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The group the two lists show, and whether names were moved since it was shown.
    std::string CurrentGroupName;
    bool GroupChanged = false;

    // Event handlers.
    void FormActivate();
    // The user picked the group at `index` of the group box.
    void cbGrpNamesChange(int index);
    void Select1Click();
    void SelectAllClick();
    void Remove1Click();
    void RemoveAllClick();
    void btnNewGroupClick();
    void btnOKClick();
    void btnCancelClick();

    // Shows the group at `index` of the group box.
    void ShowGroup(int index);
    // Stores the shown group with the members of the "In group" list and saves
    // the groups file.
    void SaveCurrentGroup();

  Q_SIGNALS:
    // The groups may have changed: the main window's recipient list should show them.
    void RecipientListChanged();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    // Moves the selected names, or all of them, from one list to the other.
    void MoveNames(SortedListBox& from, SortedListBox& to, bool all);
    // Asks whether to save the shown group when it has unsaved changes.
    void OfferToSaveChanges();

    DataList& groupList_;
    const RecipientLists& recipients_;
    TfrmNewGroup* newGroup_ = nullptr;
    // The names of the group box's items, as the group list holds them.
    std::vector<std::string> groupNames_;
};

}  // namespace corvane
