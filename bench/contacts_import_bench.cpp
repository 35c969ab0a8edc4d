// Importing a phone's address book: a vCard file of 10,000 cards (a mix of
// vCard 3.0 and 2.1 with quoted-printable names, several numbers, e-mail,
// categories, some names needing conversion, some contacts already in the
// address book) read into the import's preview, from opening the file to the
// last row shown in its grid; against reading the same file with std::ifstream
// and cutting it into lines.

#include <QCoreApplication>
#include <QTableView>
#include <fstream>

#include "bench/support/bench_harness.h"
#include "bench/support/bench_profile.h"
#include "bench/support/bench_windows.h"
#include "contacts/contact_import.h"
#include "contacts/import_preview_model.h"
#include "contacts/ui/import_preview_dialog.h"
#include "settings/app_settings.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

using namespace corvane;
using namespace corvane::bench;

namespace {

constexpr int kCards = 10'000;
constexpr int kContacts = 1'000;

// Card `index`: every tenth one a contact of the address book again, every
// seventh a 2.1 card with its name in quoted-printable UTF-8.
std::string Card(int index, const DataList& addresses) {
    const std::string number = "+44 7700 " + std::to_string(100000 + index);
    if (index % 10 == 0) {
        const std::vector<std::string> contact =
            SplitCommaText(addresses[std::size_t(index / 10) % addresses.Count()]);
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + contact.at(0) +
               "\r\nTEL;TYPE=CELL:" + contact.at(1) + "\r\nEND:VCARD\r\n";
    }
    if (index % 7 == 0) {
        return "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:"
               "=C5=81ukaszewicz;J=C3=B3zef " +
               std::to_string(index) +
               ";;;\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=B3zef " +
               std::to_string(index) +
               " =C5=81ukaszewicz\r\nTEL;HOME;VOICE:+48 22 555 01 01\r\n"
               "TEL;CELL;PREF:" +
               number + "\r\nEND:VCARD\r\n";
    }
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Contact " + std::to_string(index) +
           " Hällström\r\nN:Hällström;Contact " + std::to_string(index) +
           ";;;\r\nORG:Example Trading Ltd;Sales\r\nTEL;TYPE=WORK,VOICE:+44 20 7946 " +
           std::to_string(1000 + index % 9000) + "\r\nTEL;TYPE=CELL:" + number +
           "\r\nEMAIL;TYPE=INTERNET:contact" + std::to_string(index) +
           "@example.com\r\nCATEGORIES:Customers,Region " + std::to_string(index % 12) +
           "\r\nNOTE:Met at the trade fair\\, stand " + std::to_string(index % 300) +
           "\r\nEND:VCARD\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    BenchApplication app(argc, argv);
    BoxAnswerer answerer;
    BenchProfile profile({0, kContacts, 10, 20});

    DataList addresses(kAddressFileName);
    DataList groups(kGroupFileName);
    LoadDataFile(addresses, profile.DataFolder());
    LoadDataFile(groups, profile.DataFolder());
    Require(addresses.Count() == std::size_t(kContacts), "Addbook.dat not loaded");
    const std::string path = profile.DataFolder() + "/phone.vcf";
    {
        std::ofstream file(path, std::ios::binary);
        for (int i = 0; i < kCards; ++i)
            file << Card(i, addresses);
    }
    AppSettings settings;
    settings.DefaultCountryCode = "44";
    settings.DataFolder = profile.DataFolder();

    const Trial preview = [&] {
        Stopwatch watch;
        ContactFileReader reader;
        Require(!reader.Open(QString::fromStdString(path)), "the file was refused");
        ImportPreviewDialog dialog(reader, addresses, groups, settings);
        dialog.show();
        Require(WaitUntilShown(dialog), "the preview did not show");
        while (dialog.Reading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        dialog.grdRows->scrollToBottom();
        QCoreApplication::processEvents();
        const double ms = watch.ElapsedMs();
        Require(dialog.Model().rowCount() == kCards, "the preview does not hold every card");
        Require(dialog.Plan().Counts().present == kCards / 10,
                "the contacts of the address book were not found present");
        dialog.reject();
        return ms;
    };
    const Trial readPlain = [&] {
        Stopwatch watch;
        const std::size_t lines = ReadLinesPlain(path).size();
        const double ms = watch.ElapsedMs();
        Require(lines > std::size_t(kCards) * 4, "the baseline read too few lines");
        return ms;
    };
    PrintRatio("import_vcard_10000_to_preview", Compare(7, 1, preview, readPlain));

    Require(answerer.Take().empty(), "a box was shown");
    return 0;
}
