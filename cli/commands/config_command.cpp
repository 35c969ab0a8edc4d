// corvane-cli config: the settings in effect, or the setup dialog's values set
// from the command line on a machine without a desktop.

#include <QJsonValue>
#include <QString>
#include <optional>

#include "cli/cli_profile.h"
#include "cli/command_table.h"
#include "cli/message_text.h"
#include "cli/output.h"
#include "messaging/editor_rules.h"
#include "platform/win1252.h"
#include "settings/password_store.h"
#include "settings/settings_store.h"
#include "settings/setup_values.h"

namespace corvane::cli {
namespace {

// These names are shared by the option definitions and the isSet and value lookups, so the two
// cannot drift apart.
const QString kServer = QStringLiteral("server");
const QString kPort = QStringLiteral("port");
const QString kLogin = QStringLiteral("login");
const QString kPasswordStdin = QStringLiteral("password-stdin");
const QString kCountryCode = QStringLiteral("country-code");
const QString kSignature = QStringLiteral("signature");

void AddOptions(QCommandLineParser& parser) {
    // Options given a value name take an argument; --password-stdin is a bare flag, so the
    // password never appears in the arguments.
    parser.addOption(QCommandLineOption(
        kServer, QStringLiteral("The gateway's address or host name."), QStringLiteral("HOST")));
    parser.addOption(
        QCommandLineOption(kPort, QStringLiteral("The gateway's TCP port."), QStringLiteral("N")));
    parser.addOption(QCommandLineOption(kLogin, QStringLiteral("The login name of the account."),
                                        QStringLiteral("NAME")));
    parser.addOption(QCommandLineOption(
        kPasswordStdin,
        QStringLiteral("Read the account's password from standard input (one line; asked for "
                       "without echo on a terminal).")));
    parser.addOption(QCommandLineOption(
        kCountryCode, QStringLiteral("The country code that numbers starting with 0 are given."),
        QStringLiteral("CC")));
    parser.addOption(QCommandLineOption(
        kSignature,
        QStringLiteral("The signature appended to every message as \" <TEXT>\"; empty for none."),
        QStringLiteral("TEXT")));
    AddJsonOption(parser, "Print the settings as one JSON object.");
}

// A value as the setup dialog would store it: Windows-1252, one line.
std::string SettingText(const QString& value, const char* what, bool mayBeEmpty) {
    // Rejected first: text that Windows-1252 cannot hold.
    if (!IsWindows1252Text(value))
        throw CliError(ExitStatus::Usage, std::string("config: the ") + what +
                                              " holds characters the settings cannot keep");
    for (const QChar c : value) {
        // Any control character, tab and line breaks included, makes the value invalid.
        if (c.unicode() < 0x20)
            throw CliError(ExitStatus::Usage,
                           std::string("config: the ") + what + " must be one line of text");
    }
    // Only whitespace counts as empty where a value is required.
    if (!mayBeEmpty && value.trimmed().isEmpty())
        throw CliError(ExitStatus::Usage, std::string("config: the ") + what + " is empty");
    return FromQString(value);
}

std::string ReadPassword(CommandContext& context) {
    // At a terminal one hidden line is read after a prompt; otherwise all of standard input is
    // taken.
    std::optional<std::string> input = context.io.inputIsTerminal
                                           ? context.io.readHiddenLine("Password: ")
                                           : context.io.readInput();
    if (!input)
        throw CliError(ExitStatus::NoInput, "config: cannot read the password from standard input");
    // One trailing line break is dropped, so "secret\n" from a pipe is accepted, while any break
    // still inside is rejected below.
    const QByteArray line = WithoutTrailingLineBreak(QByteArray::fromStdString(*input));
    const QString password = QString::fromUtf8(line);
    if (line.contains('\n') || line.contains('\r') || line.contains('\0'))
        throw CliError(ExitStatus::BadText, "config: the password must be one line");
    // Comparing the UTF-8 round trip with the bytes read rejects input that is not valid UTF-8,
    // since fromUtf8 would have replaced those bytes.
    if (!IsWindows1252Text(password) || password.toUtf8() != line)
        throw CliError(ExitStatus::BadText,
                       "config: the password holds characters the gateway login cannot send");
    std::string bytes = FromQString(password);
    // The limit applies to the converted bytes, not to the UTF-8 input.
    if (bytes.size() > kScrambledValueLimit)
        throw CliError(ExitStatus::BadText, "config: the password is longer than " +
                                                std::to_string(kScrambledValueLimit) +
                                                " characters");
    return bytes;
}

void Print(CommandContext& context, const CliProfile& profile) {
    const AppSettings& s = profile.settings;
    // Only where the password is kept is shown; the password itself is never printed.
    const std::string passwordPlace = PasswordPlace(s);
    const bool passwordSet = !passwordPlace.empty();
    if (WantsJson(context)) {
        JsonLines(context.io.out)
            .Write(
                {{"server", JsonText(s.ServerIPAddress)},
                 {"port", s.ServerIPPort},
                 {"login", JsonText(s.ServerLoginName)},
                 {"password_set", passwordSet},
                 {"password_kept", passwordSet ? QJsonValue(QString::fromStdString(passwordPlace))
                                               : QJsonValue(QJsonValue::Null)},
                 {"country_code", JsonText(s.DefaultCountryCode)},
                 {"signature", JsonText(s.Signature)},
                 {"sender_number", JsonText(s.SenderNumber)},
                 {"data_folder", QString::fromLocal8Bit(s.DataFolder)},
                 {"settings_file", QString::fromLocal8Bit(context.environment.registryPath)}});
        return;
    }
    std::ostream& out = context.io.out;
    out << "server=" << Utf8(s.ServerIPAddress) << "\n"
        << "port=" << s.ServerIPPort << "\n"
        << "login=" << Utf8(s.ServerLoginName) << "\n"
        << "password=" << (passwordSet ? "set" : "not set") << "\n"
        << "password-kept=" << passwordPlace << "\n"
        << "country-code=" << Utf8(s.DefaultCountryCode) << "\n"
        << "signature=" << Utf8(s.Signature) << "\n"
        << "sender-number=" << Utf8(s.SenderNumber) << "\n"
        << "data-folder=" << s.DataFolder << "\n"
        << "settings-file=" << context.environment.registryPath << "\n"
        << std::flush;
    // Printed after the settings and on standard error, so the name=value lines on standard output
    // stay clean.
    if (profile.firstRun)
        Tell(context.io, "Corvane has not been set up for this user yet");
}

ExitStatus Run(CommandContext& context) {
    const QCommandLineParser& options = context.options;
    // Any setting option switches from showing the settings to changing them.
    const bool changes = options.isSet(kServer) || options.isSet(kPort) || options.isSet(kLogin) ||
                         options.isSet(kPasswordStdin) || options.isSet(kCountryCode) ||
                         options.isSet(kSignature);
    if (!changes) {
        Print(context, ReadProfile(context.environment, context.io));
        return ExitStatus::Ok;
    }
    if (WantsJson(context))
        throw CliError(ExitStatus::Usage,
                       "config: --json goes with showing the settings, not "
                       "with setting them");

    // Every value is checked before anything is written.
    std::optional<std::string> server, login, countryCode, signature, password;
    std::optional<std::int32_t> port;
    if (options.isSet(kServer))
        server = SettingText(options.value(kServer).trimmed(), "server", false);
    if (options.isSet(kPort)) {
        bool number = false;
        const int value = options.value(kPort).toInt(&number);
        // toInt fails on text such as "80a", and the range check then keeps 1 to 65535.
        if (!number || value < 1 || value > 65535)
            throw CliError(ExitStatus::Usage, "config: the port must be a number from 1 to 65535");
        port = value;
    }
    if (options.isSet(kLogin))
        login = SettingText(options.value(kLogin), "login name", true);
    if (options.isSet(kCountryCode)) {
        const QString code = options.value(kCountryCode).trimmed();
        // One to four digits only: "44" passes, "+44" fails on '+', and "00441" is too long.
        bool digits = !code.isEmpty() && code.size() <= 4;
        for (const QChar c : code)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            throw CliError(ExitStatus::Usage,
                           "config: the country code must be its digits alone, such as 44");
        // Plain digits are ASCII, so no code page conversion is needed.
        countryCode = code.toStdString();
    }
    if (options.isSet(kSignature)) {
        signature = SettingText(options.value(kSignature), "signature", true);
        // A blank settings object holding only the signature measures how much room the suffix
        // leaves. A signature that uses up the whole message limit is rejected.
        AppSettings probe;
        probe.Signature = *signature;
        if (MemoLimit(SignatureSuffix(probe)) <= 0)
            throw CliError(ExitStatus::Usage, "config: the signature leaves no room for a message");
    }
    if (options.isSet(kPasswordStdin))
        password = ReadPassword(context);

    // As the desktop program's first start and its setup dialog: the first run
    // prepared, the dialog's defaults for an unset server, the values written
    // in the dialog's order.
    AppSettings settings;
    // LoadSettings is used here rather than ReadSettings, since writing may need the first run
    // prepared.
    TellNotices(context.io, LoadSettings(settings, context.environment).Told);
    // Defaults first, so a value given on the command line replaces them.
    PutServerDefaults(settings);
    if (server)
        settings.ServerIPAddress = *server;
    if (port)
        settings.ServerIPPort = *port;
    if (login)
        settings.ServerLoginName = *login;
    if (password)
        settings.ServerPassword = *password;
    if (countryCode)
        settings.DefaultCountryCode = *countryCode;
    if (signature)
        settings.Signature = *signature;
    // As the setup dialog's OK: the password into the keyring where there is
    // one, else into the settings file; a password not given stays as it is kept.
    const SettingsSave saved =
        SaveSetup(settings, context.environment.registryPath, password.has_value());
    TellNotices(context.io, saved.Told);
    // Failures found while saving are already printed above; this only sets the exit status.
    if (!saved.Saved)
        throw CliError(ExitStatus::IoError,
                       "the settings could not be written to " + context.environment.registryPath);
    Tell(context.io, "settings saved in " + context.environment.registryPath);
    return ExitStatus::Ok;
}

// `arguments` keeps its default of zero, so any positional argument to config is a usage error.
const CommandRegistration kRegistration({
    .words = {"config"},
    .synopsis = "[--server HOST] [--port N] [--login NAME] [--password-stdin] [--country-code CC] "
                "[--signature TEXT]",
    .summary = "Show the settings, or set the gateway, the login and more",
    .description =
        "With no option, prints the settings in effect, a setting a line as name=value;\n"
        "the password only as set or not set. With options, sets what the desktop\n"
        "program's setup dialog sets and stores it the same way (the password in the\n"
        "desktop's keyring, else scrambled in the settings file);\n"
        "an unset gateway gets the dialog's defaults. The password is read from standard\n"
        "input, never taken from the command line.",
    .addOptions = &AddOptions,
    .run = &Run,
});

}  // namespace
}  // namespace corvane::cli
