// corvane-cli contacts export: the address book with its groups as CSV or
// vCard, on standard output or into a file.

#include <QFileInfo>

#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/output.h"
#include "contacts/contact_export.h"
#include "storage/data_files.h"

namespace corvane::cli {
namespace {

// Registers --format and -o/--output. Neither option has a default, so a run with no --format has
// only the output file's name to decide the format.
void AddOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("csv (UTF-8, \"Name,Mobile,Groups\") or vcard (vCard 3.0)."),
                      QStringLiteral("FORMAT")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("Write to FILE (readable by its owner only) instead of "
                                     "standard output."),
                      QStringLiteral("FILE")});
}

// Every check on the options comes before the profile or any data file is read, so a usage error
// leaves the data folder untouched.
ExitStatus Run(CommandContext& context) {
    if (!context.options.positionalArguments().isEmpty())
        throw CliError(ExitStatus::Usage, "contacts export takes no arguments");
    const QString output = context.options.value(QStringLiteral("output"));
    // The name is lowered first, so "CSV", "VCard" and "VCF" are accepted as well as the
    // lower-case words.
    const QString formatName = context.options.value(QStringLiteral("format")).toLower();
    std::optional<ContactFileFormat> format;
    if (formatName == u"csv")
        format = ContactFileFormat::Csv;
    else if (formatName == u"vcard" || formatName == u"vcf")
        format = ContactFileFormat::VCard;
    else if (formatName.isEmpty() && !output.isEmpty())
        format = FormatOfFileName(output);
    // This is reached with an unknown --format word, with neither option given, or with an ending
    // that FormatOfFileName does not map to a format.
    if (!format)
        throw CliError(ExitStatus::Usage, "--format must be csv or vcard");

    const CliProfile profile = ReadProfile(context.environment, context.io);
    const std::string& folder = profile.settings.DataFolder;
    // The address list and the group list are combined into records, and the whole export is built
    // in memory before anything is written.
    const QByteArray bytes =
        ContactsFileBytes(ContactRecords(ReadDataList(folder, kAddressFileName),
                                         ReadDataList(folder, kGroupFileName)),
                          *format);
    if (output.isEmpty()) {
        // Standard output is flushed before returning, so the full export has been handed on when
        // the status is reported.
        context.io.out.write(bytes.constData(), bytes.size());
        context.io.out.flush();
        return ExitStatus::Ok;
    }
    // WriteContactsFile returns a failure text, or nothing on success; a failure exits with
    // IoError.
    if (const std::optional<std::string> failure = WriteContactsFile(output, bytes))
        throw CliError(ExitStatus::IoError, Utf8(*failure));
    return ExitStatus::Ok;
}

const CommandRegistration kRegistration({
    .words = {"contacts", "export"},
    .synopsis = "--format csv|vcard [-o FILE]",
    .summary = "Export the address book as CSV or vCard",
    .description =
        "Writes every contact of the address book with the groups it belongs to: as CSV\n"
        "(UTF-8 with a byte-order mark, the heading \"Name,Mobile,Groups\", the groups\n"
        "separated by \";\") or as vCard 3.0 (FN, N, TEL;TYPE=CELL, CATEGORIES). Importing\n"
        "the result again adds nothing. With -o the file is written whole, readable by its\n"
        "owner only; the format may then be told by its ending (.csv, .vcf).",
    .addOptions = &AddOptions,
    .run = &Run,
});

}  // namespace
}  // namespace corvane::cli
