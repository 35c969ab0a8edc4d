// The contacts windows with a long-standing user's files, 10,000 contacts and a
// group of 5,000 of them:
// - the address book shown, against a plain table view over a minimal model
//   given the same texts, shown the same way: the least any grid of them costs;
// - the group editor shown with that group, against two plain list boxes given
//   the same two lists of names;
// - ">>" then "<<" on the group's names in the shown editor, against the plain
//   list boxes given the same contents after each step.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <memory>
#include <utility>
#include <vector>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "bench/support/bench_harness.h"
#include "bench/support/bench_profile.h"
#include "bench/support/bench_windows.h"
#include "contacts/address_grid_model.h"
#include "contacts/ui/tfrm_address.h"
#include "contacts/ui/tfrm_edit_groups.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kContacts = 10'000;
constexpr int kMembers = 5'000;
constexpr ProfileSize kSize{0, kContacts, 1, kMembers};

// The least a table model can be: the texts, already split, handed out as they are.
class PlainTableModel : public QAbstractTableModel {
  public:
    // Resetting the whole model makes an attached view drop every row and query afresh; the trial
    // passes an empty vector after each run so the next run fills from nothing.
    void SetRows(std::vector<std::pair<QString, QString>> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // A valid parent gets zero rows, so the table is flat and only the invisible root has
    // children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : 2;
    }
    // Only the display role is answered; every other role gets an empty QVariant, so the view uses
    // its defaults and no per-cell styling is computed.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        // The row is not range-checked: the view only asks for rows below rowCount.
        const auto& row = rows_[std::size_t(index.row())];
        return index.column() == 0 ? row.first : row.second;
    }

  private:
    std::vector<std::pair<QString, QString>> rows_;
};

// A snapshot of the list box's item texts at the time of the call.
QStringList Texts(const SortedListBox& list) {
    return list.ItemTexts();
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    BenchApplication app(argc, argv);
    BoxAnswerer answerer;
    BenchProfile profile(kSize);

    const std::unique_ptr<ProgramWindows> windows = CreateProgramWindows(profile.Environment());
    windows->Form1->show();
    Require(WaitUntilShown(*windows->Form1), "the main window did not show");
    ProgramState& state = windows->State;
    // The profile must have written exactly kContacts contacts and the program must have loaded
    // them, or the comparisons below mean nothing.
    Require(state.AddressList.Count() == std::size_t(kContacts), "Addbook.dat not loaded");

    // The address book, shown as the menu shows it (the modal loop aside).
    TfrmAddress& book = *windows->frmAddress;
    // Timed from show() until the window is shown; the fill check runs after the stopwatch stops.
    // Closing lets the next round show the window afresh.
    const Trial showBook = [&] {
        Stopwatch watch;
        book.show();
        Require(WaitUntilShown(book), "the address book did not show");
        const double ms = watch.ElapsedMs();
        Require(book.Model().rowCount() == kContacts, "the address book is not filled");
        book.close();
        return ms;
    };

    // Each entry is split as comma text and its first two fields become the two columns; at()
    // throws if an entry has fewer than two fields.
    std::vector<std::pair<QString, QString>> contactTexts;
    for (const std::string& entry : state.AddressList.Entries()) {
        const std::vector<std::string> fields = SplitCommaText(entry);
        contactTexts.emplace_back(ToQString(fields.at(0)), ToQString(fields.at(1)));
    }
    PlainTableModel plainModel;
    QTableView plainGrid;
    plainGrid.setModel(&plainModel);
    // Giving the plain grid the book's size puts the same number of rows on screen.
    plainGrid.resize(book.size());
    // A fixed mode with an 18-pixel default gives every row one height without measuring its
    // contents.
    plainGrid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    plainGrid.verticalHeader()->setDefaultSectionSize(18);
    const Trial showPlainGrid = [&] {
        Stopwatch watch;
        plainGrid.show();
        // The rows are set after show() and inside the stopwatch, so filling is timed as it is for
        // the book.
        plainModel.SetRows(contactTexts);
        Require(WaitUntilShown(plainGrid), "the plain grid did not show");
        const double ms = watch.ElapsedMs();
        Require(plainModel.rowCount() == kContacts, "the plain grid is not filled");
        plainGrid.hide();
        plainModel.SetRows({});
        return ms;
    };
    PrintRatio("address_book_show_10000", Compare(7, 1, showBook, showPlainGrid));

    // The group editor with the group of 5,000 out of 10,000.
    TfrmEditGroups& editor = *windows->frmEditGroups;
    // The name list holds the contacts outside the group and the group list those inside it.
    const auto checkLists = [&](int outside, int inside, const char* when) {
        Require(editor.lbNameList->count() == outside && editor.lbGroupList->count() == inside,
                std::string("the group editor's lists are wrong ") + when);
    };
    const Trial showEditor = [&] {
        Stopwatch watch;
        editor.show();
        Require(WaitUntilShown(editor), "the group editor did not show");
        const double ms = watch.ElapsedMs();
        // 10,000 contacts less the 5,000 members leaves 5,000 in the name list.
        checkLists(kContacts - kMembers, kMembers, "when shown");
        editor.close();
        return ms;
    };

    // The editor is shown once, untimed, to copy both lists' texts. The sorted union of 10,000
    // names is the content each plain list takes after a move.
    editor.show();
    Require(WaitUntilShown(editor), "the group editor did not show");
    const QStringList outside = Texts(*editor.lbNameList);
    const QStringList inside = Texts(*editor.lbGroupList);
    QStringList everyone = outside + inside;
    everyone.sort(Qt::CaseInsensitive);
    editor.close();

    QListWidget plainOutside;
    QListWidget plainInside;
    // Both plain lists get the name list's size. Uniform item sizes let a list skip measuring each
    // item.
    for (QListWidget* list : {&plainOutside, &plainInside}) {
        list->resize(editor.lbNameList->size());
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setUniformItemSizes(true);
    }
    const Trial showPlainLists = [&] {
        Stopwatch watch;
        plainOutside.show();
        plainInside.show();
        // Items are added after show(), within the stopwatch, as the editor fills its own lists.
        plainOutside.addItems(outside);
        plainInside.addItems(inside);
        Require(WaitUntilShown(plainOutside) && WaitUntilShown(plainInside),
                "the plain lists did not show");
        const double ms = watch.ElapsedMs();
        plainOutside.hide();
        plainInside.hide();
        plainOutside.clear();
        plainInside.clear();
        return ms;
    };
    PrintRatio("group_editor_show_5000_of_10000", Compare(7, 1, showEditor, showPlainLists));

    // ">>" then "<<" in the shown editor, each step painted.
    const Trial moveAll = [&] {
        // Showing happens before the stopwatch starts, so only the two moves and their painting
        // are timed.
        editor.show();
        Require(WaitUntilShown(editor), "the group editor did not show");
        Stopwatch watch;
        editor.SelectAllClick();
        // Processing events after each step gets that step painted inside the measured time.
        QCoreApplication::processEvents();
        checkLists(0, kContacts, "after >>");
        editor.RemoveAllClick();
        QCoreApplication::processEvents();
        const double ms = watch.ElapsedMs();
        checkLists(kContacts, 0, "after <<");
        editor.close();
        return ms;
    };
    // After ">>" the plain lists mirror the editor with everyone inside and nobody outside; after
    // "<<" the reverse.
    const Trial movePlain = [&] {
        plainOutside.addItems(outside);
        plainInside.addItems(inside);
        plainOutside.show();
        plainInside.show();
        Require(WaitUntilShown(plainOutside) && WaitUntilShown(plainInside),
                "the plain lists did not show");
        Stopwatch watch;
        plainOutside.clear();
        plainInside.clear();
        plainInside.addItems(everyone);
        QCoreApplication::processEvents();
        plainInside.clear();
        plainOutside.addItems(everyone);
        QCoreApplication::processEvents();
        const double ms = watch.ElapsedMs();
        Require(plainOutside.count() == kContacts, "the plain lists are wrong after <<");
        plainOutside.hide();
        plainInside.hide();
        // The inside list is already empty after the "<<" step, so only the outside list is
        // cleared.
        plainOutside.clear();
        return ms;
    };
    PrintRatio("group_editor_move_all_5000", Compare(7, 1, moveAll, movePlain));

    // If any message box or modal form appeared during the trials, the run ends in failure.
    Require(answerer.Take().empty(), "a box was shown");
    Require(answerer.Forms().empty(), "a modal form was shown");
    return 0;
}
