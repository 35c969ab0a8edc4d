/*
 * Runs the import and export of contacts through file dialogs, starting each dialog in the folder
 * of the last file chosen in this run. Import opens the file with ContactFileReader and, when
 * asked, reloads lists another program changed. It then leaves planning and applying to
 * ImportPreviewDialog and reports whether any list changed. Export asks about overwriting in the
 * program's own box and takes the format from the file name, or else from the chosen filter. It
 * then writes the bytes built from the address and group lists and reports the outcome in a box.
 */
#include "contacts/ui/contact_transfer.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "contacts/contact_export.h"
#include "contacts/contact_import.h"
#include "contacts/ui/import_preview_dialog.h"
#include "platform/dialogs.h"
#include "platform/ui/modal.h"
#include "platform/win1252.h"
#include "settings/app_settings.h"
#include "storage/data_files.h"

namespace corvane {

namespace {

const QString kCsvFilter = QStringLiteral("CSV files (*.csv)");
const QString kVCardFilter = QStringLiteral("vCard files (*.vcf)");

// The folder of the last contacts file chosen in this run, else the home folder.
QString& LastFolder() {
    // A function-local static: set to the home folder on first use and kept for the rest of the
    // run.
    static QString folder = QDir::homePath();
    return folder;
}

// The file chosen in the dialog, once it was closed with its accepting button.
QString ChosenFile(QFileDialog& dialog) {
    // A cancelled dialog gives an empty path, which both callers treat as cancel.
    if (ShowModal(dialog) != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return {};
    // The remembered folder changes only when a file was actually chosen.
    LastFolder() = QFileInfo(files.front()).absolutePath();
    return files.front();
}

}  // namespace

bool ImportContacts(QWidget& parent, DataList& addressList, DataList& groupList,
                    const AppSettings& settings, bool reloadChangedLists) {
    QFileDialog dialog(&parent, QStringLiteral("Import Contacts"), LastFolder());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Contacts files (*.csv *.vcf *.txt)"), kCsvFilter,
                           kVCardFilter, QStringLiteral("Text files (*.txt)"),
                           QStringLiteral("All files (*)")});
    const QString path = ChosenFile(dialog);
    if (path.isEmpty())
        return false;

    ContactFileReader reader;
    // A problem while opening is shown, and no list is touched.
    if (const std::optional<ImportProblem> problem = reader.Open(path)) {
        MessageBox(problem->text, kApplicationTitle);
        return false;
    }
    if (reloadChangedLists) {
        // Planned against the lists as they are now, should another program
        // have written them since they were read; changes of ours not yet
        // saved are kept for the next save instead.
        for (DataList* list : {&addressList, &groupList}) {
            if (list->ChangedOnDisk() && !list->Unsaved())
                LoadDataFile(*list);
        }
    }
    ImportPreviewDialog preview(reader, addressList, groupList, settings, &parent);
    if (ShowModal(preview) != QDialog::Accepted)
        return false;
    // False both on cancel and when the accepted preview changed neither list.
    return preview.Result().addressesChanged || preview.Result().groupsChanged;
}

void ExportContacts(QWidget& parent, const DataList& addressList, const DataList& groupList) {
    QFileDialog dialog(&parent, QStringLiteral("Export Contacts"),
                       LastFolder() + QStringLiteral("/contacts.csv"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A file that exists is asked about in the program's own box below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({kCsvFilter, kVCardFilter});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         // Keeps the default suffix in step with the filter, so a name typed
                         // without an extension gets .vcf under the vCard filter.
                         dialog.setDefaultSuffix(filter == kVCardFilter ? QStringLiteral("vcf")
                                                                        : QStringLiteral("csv"));
                     });
    const QString path = ChosenFile(dialog);
    if (path.isEmpty())
        return;
    // Only Yes replaces the file; any other answer ends the export.
    if (QFileInfo::exists(path) &&
        MessageBox(FromQString(path) + " already exists.\rDo you want to replace it?",
                   kApplicationTitle, BoxButtons::YesNo) != BoxAnswer::Yes)
        return;
    // The file name's extension wins. For example, "list.vcf" saved under the CSV filter is still
    // written as vCard.
    const ContactFileFormat format = FormatOfFileName(path).value_or(
        dialog.selectedNameFilter() == kVCardFilter ? ContactFileFormat::VCard
                                                    : ContactFileFormat::Csv);
    const std::vector<ContactRecord> contacts = ContactRecords(addressList, groupList);
    if (const std::optional<std::string> failure =
            WriteContactsFile(path, ContactsFileBytes(contacts, format))) {
        // On failure, only the failure text is shown and no success message follows.
        MessageBox(*failure, kApplicationTitle);
        return;
    }
    // For example, one contact written to a.csv gives "Exported 1 contact to a.csv."
    MessageBox("Exported " + std::to_string(contacts.size()) +
                   (contacts.size() == 1 ? " contact to " : " contacts to ") +
                   FromQString(QFileInfo(path).fileName()) + ".",
               kApplicationTitle);
}

}  // namespace corvane
