// A personal send: the Send button pressed with 1,000 contacts selected and a
// text holding the fields {first} and {name}, each recipient's message filled
// in as it goes out, against the same send of a plain text to the same 1,000
// contacts, in the same run and the same program, against the gateway simulator
// on 127.0.0.1. The plain text is the personal one as filled in for one of the
// recipients, so both sends carry messages of the same length and the figure
// is the cost of the fields. The data folder is in memory where the machine has
// one, so that flushing each log entry to disk does not drown the difference.

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QListWidget>
#include <memory>

#include "app/program_state.h"
#include "app/ui/program_windows.h"
#include "app/ui/tform1.h"
#include "bench/support/bench_harness.h"
#include "bench/support/bench_profile.h"
#include "bench/support/bench_windows.h"
#include "messaging/number_rules.h"
#include "messaging/personal_fields.h"
#include "platform/ui/memo_edit.h"
#include "platform/ui/sorted_list_box.h"
#include "platform/win1252.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kRecipients = 1'000;
constexpr const char* kPersonal =
    "Dear {first}, the stores close at 5pm today: please collect your parcels before then, "
    "{name}.";

class SendingProgram {
  public:
    SendingProgram(const ProfileSize& size, BoxAnswerer& answerer, const std::string& folder)
        : profile_(size, folder), answerer_(answerer) {
        windows_ = CreateProgramWindows(profile_.Environment());
        windows_->Form1->show();
        Require(WaitUntilShown(*windows_->Form1), "the main window did not show");
    }

    static constexpr int kFirst = 2000;

    // The personal text as filled in for the first recipient.
    std::string PlainText() const {
        return PersonalText(kPersonal).Fill(
            FromQString(windows_->Form1->ListBox1->item(kFirst)->text()));
    }

    double Send(const std::string& text) {
        TForm1& form = *windows_->Form1;
        ProgramState& state = form.State();
        form.Memo1->setPlainText(ToQString(text));
        QListWidget& list = *form.ListBox1;
        const int first = kFirst;
        list.selectionModel()->select(
            QItemSelection(list.model()->index(first, 0),
                           list.model()->index(first + kRecipients - 1, 0)),
            QItemSelectionModel::Select);
        Require(list.selectedItems().size() == kRecipients, "the recipients are not selected");
        std::vector<std::string> names;
        for (int row = first; row < first + kRecipients; ++row)
            names.push_back(FromQString(list.item(row)->text()));
        const std::size_t logBefore = state.LogList.Count();
        const std::size_t acceptedBefore = profile_.Server().Messages().size();
        answerer_.Take();
        QCoreApplication::processEvents();

        Stopwatch watch;
        form.btnSendClick();
        const double ms = watch.ElapsedMs();

        Require(state.LogList.Count() == logBefore + kRecipients,
                "the log did not grow by one entry per message");
        const auto& messages = profile_.Server().Messages();
        Require(messages.size() == acceptedBefore + kRecipients,
                "the simulator did not accept every message");
        const PersonalText personal(text);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string expected =
                EscapeMessageText(personal.Fill(names[i]) + state.SignatureSuffix);
            Require(messages[acceptedBefore + i].Text() == expected,
                    "a message did not go out filled in for its recipient");
        }
        Require(list.selectedItems().isEmpty(), "recipients are left selected");
        return ms;
    }

  private:
    BenchProfile profile_;
    BoxAnswerer& answerer_;
    std::unique_ptr<ProgramWindows> windows_;
};

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    BenchApplication app(argc, argv);
    BoxAnswerer answerer;

    SendingProgram program({0, 10'000, 0, 20}, answerer, MemoryFolder());
    const std::string plain = program.PlainText();
    Require(PersonalText(plain).HasFields() == false, "the plain text holds fields");
    const std::vector<double> medians = MedianRounds(
        7, 1, {[&] { return program.Send(kPersonal); }, [&] { return program.Send(plain); }});
    PrintRatio("personal_send_1000", {medians[0], medians[1]}, "personal", "plain");
    Require(answerer.Forms().empty(), "a modal form was shown");
    return 0;
}
