/*
 * Runs the group editor: a combo box of group names and two sorted list boxes holding one group's
 * non-members and members. Each time the dialog is shown, FormActivate reloads the groups if they
 * changed on disk and shows the first group. ShowGroup fills both lists and clears GroupChanged;
 * MoveNames sets it. OfferToSaveChanges and btnOKClick call SaveCurrentGroup, which stores the "In
 * group" list and writes the groups file. groupNames_ and the combo box items share indexes, so an
 * index picked in the box maps straight to a name.
 */
#include "contacts/ui/tfrm_edit_groups.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "contacts/group_editing.h"
#include "contacts/ui/tfrm_new_group.h"
#include "platform/dialogs.h"
#include "platform/ui/application.h"
#include "platform/ui/classic_font.h"
#include "platform/ui/dialog_border.h"
#include "platform/ui/dialog_setup.h"
#include "platform/ui/modal.h"
#include "platform/ui/notices.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/ui/window_geometry.h"
#include "platform/win1252.h"
#include "storage/recipient_lists.h"

namespace corvane {

namespace {

// A name of a list box, and whether it is selected.
struct ListName {
    QString text;
    bool selected = false;
};

// One flag per row of the list. For example, with rows 0 and 2 selected out of four rows, the
// result is {true, false, true, false}.
std::vector<bool> SelectedRows(const SortedListBox& list) {
    std::vector<bool> rows(std::size_t(list.count()), false);
    for (const QModelIndex& index : list.selectionModel()->selectedIndexes())
        rows[std::size_t(index.row())] = true;
    return rows;
}

// Gives the list box these names, already in its order, with their selection.
void Refill(SortedListBox& list, const std::vector<ListName>& names) {
    QStringList texts;
    texts.reserve(qsizetype(names.size()));
    for (const ListName& name : names)
        texts << name.text;
    list.clear();
    list.addItems(texts);
    QItemSelection selection;
    for (std::size_t row = 0; row < names.size(); ++row) {
        if (!names[row].selected)
            continue;
        const std::size_t start = row;
        while (row + 1 < names.size() && names[row + 1].selected)
            ++row;
        selection.select(list.model()->index(int(start), 0), list.model()->index(int(row), 0));
    }
    if (!selection.isEmpty())
        list.selectionModel()->select(selection, QItemSelectionModel::Select);
}

QStringList ToQStrings(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list << ToQString(text);
    return list;
}

}  // namespace

TfrmEditGroups::TfrmEditGroups(DataList& groupList, const RecipientLists& recipients,
                               QWidget* parent)
    : QDialog(parent, kDialogBorder), groupList_(groupList), recipients_(recipients) {
    CreateControls();
    // activated fires only when the user picks an item, and fires again even when the same item is
    // picked. The programmatic setCurrentIndex calls in ShowGroup and btnNewGroupClick therefore
    // never reach cbGrpNamesChange.
    connect(cbGrpNames, &QComboBox::activated, this,
            [this](int index) { Guarded([this, index] { cbGrpNamesChange(index); })(); });
    connect(Select1, &QPushButton::clicked, this, Guarded([this] { Select1Click(); }));
    connect(SelectAll, &QPushButton::clicked, this, Guarded([this] { SelectAllClick(); }));
    connect(Remove1, &QPushButton::clicked, this, Guarded([this] { Remove1Click(); }));
    connect(RemoveAll, &QPushButton::clicked, this, Guarded([this] { RemoveAllClick(); }));
    connect(btnNewGroup, &QPushButton::clicked, this, Guarded([this] { btnNewGroupClick(); }));
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(); }));
}

void TfrmEditGroups::CreateControls() {
    setWindowTitle(QStringLiteral("Edit Groups"));
    setFont(ClassicFont(11));
    setFixedSize(455, 380);

    cbGrpNames = new QComboBox(this);
    cbGrpNames->setEditable(false);
    cbGrpNames->setGeometry(10, 12, 200, 23);
    btnNewGroup = new QPushButton(QStringLiteral("New Group"), this);
    btnNewGroup->setGeometry(350, 10, 95, 27);

    Label1 = new QLabel(QStringLiteral("Not in group"), this);
    Label1->setGeometry(10, 48, 180, 16);
    lbNameList = new SortedListBox(this);
    lbNameList->setGeometry(10, 66, 180, 262);
    Label2 = new QLabel(QStringLiteral("In group"), this);
    Label2->setGeometry(265, 48, 180, 16);
    lbGroupList = new SortedListBox(this);
    lbGroupList->setGeometry(265, 66, 180, 262);
    for (SortedListBox* list : {lbNameList, lbGroupList}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setUniformItemSizes(true);
    }

    struct Placed {
        QPushButton*& button;
        const char* caption;
        int top;
    };
    // Each entry binds a reference to a member pointer, so the loop below assigns Select1,
    // SelectAll, Remove1 and RemoveAll themselves.
    const Placed placed[] = {
        {Select1, ">", 120}, {SelectAll, ">>", 155}, {Remove1, "<", 190}, {RemoveAll, "<<", 225}};
    for (const Placed& p : placed) {
        p.button = new QPushButton(QString::fromLatin1(p.caption), this);
        p.button->setGeometry(205, p.top, 45, 27);
        // Without this, the arrow buttons would be auto-default, and a focused arrow button would
        // take the dialog's Enter key.
        p.button->setAutoDefault(false);
    }

    MakeOkCancel(*this, btnOK, {285, 343, 75, 27}, btnCancel, {370, 343, 75, 27},
                 CancelEnter::PressesOk);

    SetTabOrder({cbGrpNames, btnNewGroup, lbNameList, Select1, SelectAll, Remove1, RemoveAll,
                 lbGroupList, btnOK, btnCancel});
}

void TfrmEditGroups::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunShowSteps(*this, *event, ShowPlace::ScreenCentre, [this] { FormActivate(); });
}

void TfrmEditGroups::FormActivate() {
    // All three controls are emptied on every show, so nothing from an earlier visit remains.
    cbGrpNames->clear();
    lbNameList->clear();
    lbGroupList->clear();
    // The groups as they are now, should another program have written them
    // meanwhile; changes of ours not yet saved are kept for the next save instead.
    if (groupList_.ChangedOnDisk() && !groupList_.Unsaved())
        LoadDataFile(groupList_);
    // groupNames_ keeps the group list's own spelling, so the exact name can be looked up later;
    // the box shows the same names converted to QString, in the same order.
    groupNames_ = GroupNames(groupList_);
    cbGrpNames->addItems(ToQStrings(groupNames_));
    if (!groupNames_.empty())
        ShowGroup(0);
}

void TfrmEditGroups::ShowGroup(int index) {
    // at() throws std::out_of_range for a bad index.
    const std::string name = groupNames_.at(static_cast<std::size_t>(index));
    cbGrpNames->setCurrentIndex(index);
    GroupChanged = false;
    CurrentGroupName = name;

    // The contacts' names are split by membership of the named group, and each list is filled from
    // its part.
    const GroupMembership lists = MembershipOf(recipients_.AddressNames, groupList_, name);
    lbNameList->clear();
    lbGroupList->clear();
    lbNameList->addItems(ToQStrings(lists.notInGroup));
    lbGroupList->addItems(ToQStrings(lists.inGroup));
}

void TfrmEditGroups::SaveCurrentGroup() {
    if (CurrentGroupName.empty())
        return;
    std::vector<std::string> members;
    members.reserve(static_cast<std::size_t>(lbGroupList->count()));
    // The members are read in the list's displayed order.
    for (int row = 0; row < lbGroupList->count(); ++row)
        members.push_back(FromQString(lbGroupList->item(row)->text()));
    StoreGroup(groupList_, CurrentGroupName, members);
    ShowNotices(SaveDataFile(groupList_).Told);
}

void TfrmEditGroups::OfferToSaveChanges() {
    if (!GroupChanged)
        return;
    // The flag is cleared before the question, so answering No drops the moved names, and the user
    // is not asked again for this group.
    GroupChanged = false;
    if (MessageBox("Save Group Changes?", kApplicationTitle, BoxButtons::YesNo) == BoxAnswer::Yes)
        SaveCurrentGroup();
}

void TfrmEditGroups::cbGrpNamesChange(int index) {
    // The question comes before the group is switched, even when the user picks the group already
    // shown.
    OfferToSaveChanges();
    // The group picked, even where another group's name differs from it only in case.
    if (index >= 0 && static_cast<std::size_t>(index) < groupNames_.size())
        ShowGroup(index);
}

void TfrmEditGroups::MoveNames(SortedListBox& from, SortedListBox& to, bool all) {
    // Each list read once and filled once, the moved names merged into the
    // other list's order: thousands of names move in n log n, with no search or
    // removal per name.
    std::vector<bool> picked =
        all ? std::vector<bool>(std::size_t(from.count()), true) : SelectedRows(from);
    // Every row falls into exactly one of the two buckets, and both keep their row order.
    std::vector<ListName> moved;
    QStringList kept;
    for (int row = 0; row < from.count(); ++row) {
        const QString text = from.item(row)->text();
        if (picked[std::size_t(row)])
            moved.push_back({text, false});
        else
            kept << text;
    }
    // When nothing is selected, neither list changes and GroupChanged keeps its value.
    if (moved.empty())
        return;

    // The names already in the other list keep their selection.
    const std::vector<bool> selected = SelectedRows(to);
    std::vector<ListName> staying;
    staying.reserve(std::size_t(to.count()));
    for (int row = 0; row < to.count(); ++row)
        staying.push_back({to.item(row)->text(), selected[std::size_t(row)]});
    std::vector<ListName> merged;
    merged.reserve(staying.size() + moved.size());
    // std::merge needs both ranges in the comparator's order, and the code takes each list's row
    // order as already meeting that. For example, staying {Ann, Carl} and moved {bob, Dan} merge
    // to Ann, bob, Carl, Dan. Where two names compare equal, the one already in the list comes
    // first.
    std::merge(staying.begin(), staying.end(), moved.begin(), moved.end(),
               std::back_inserter(merged), [](const ListName& a, const ListName& b) {
                   return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
               });

    // Neither list keeps a name selected that was moved; the source keeps none.
    from.clear();
    from.addItems(kept);
    Refill(to, merged);
    GroupChanged = true;
}

void TfrmEditGroups::Select1Click() {
    MoveNames(*lbNameList, *lbGroupList, false);
}

void TfrmEditGroups::SelectAllClick() {
    MoveNames(*lbNameList, *lbGroupList, true);
}

void TfrmEditGroups::Remove1Click() {
    MoveNames(*lbGroupList, *lbNameList, false);
}

void TfrmEditGroups::RemoveAllClick() {
    MoveNames(*lbGroupList, *lbNameList, true);
}

void TfrmEditGroups::btnNewGroupClick() {
    // SetNewGroupDialog must be called before this button is used.
    if (newGroup_ == nullptr)
        throw std::logic_error("the group editor has no new group dialog");
    // A cancelled dialog or an empty name leaves the editor exactly as it was.
    if (ShowModal(*newGroup_) != QDialog::Accepted || newGroup_->NewGroupName().empty())
        return;
    const std::string name = newGroup_->NewGroupName();
    // Changes to the group shown so far are not dropped unasked.
    OfferToSaveChanges();

    // The name is added at the same index in groupNames_ and in the box. The group is written only
    // through SaveCurrentGroup, which needs GroupChanged, so it is stored only once names have
    // been moved.
    groupNames_.push_back(name);
    cbGrpNames->addItem(ToQString(name));
    cbGrpNames->setCurrentIndex(cbGrpNames->count() - 1);
    lbNameList->clear();
    lbGroupList->clear();
    CurrentGroupName = name;

    // Every contact of the recipient list, that is every item not naming a group.
    QStringList contacts;
    // Contacts here come from RecipientNames, with group items filtered out, while ShowGroup takes
    // them from AddressNames.
    for (const std::string& item : recipients_.RecipientNames) {
        if (!IsGroupItem(item))
            contacts << ToQString(item);
    }
    lbNameList->addItems(contacts);
}

void TfrmEditGroups::btnOKClick() {
    if (GroupChanged)
        SaveCurrentGroup();
    else if (groupList_.Unsaved())
        // An earlier save failed: its change is still to be written.
        ShowNotices(SaveDataFile(groupList_).Told);
    // The signal is sent before the dialog closes, whether or not a save took place.
    emit RecipientListChanged();
    accept();
}

void TfrmEditGroups::btnCancelClick() {
    // Cleared so that no pending move is offered for saving later; Cancel writes nothing.
    GroupChanged = false;
    emit RecipientListChanged();
    reject();
}

}  // namespace corvane
