/*
 * Loads the user's settings at start and writes them back. LoadSettings works out the data folder
 * from the environment; when that folder does not exist yet the run counts as the first, so it
 * makes the folder, records it as "DBName" and reads server defaults from the first-run INI file.
 * Registry values read afterwards override whatever those steps set. Each registry access goes
 * through WithRegistryKey or ReadValue, so a value that cannot be read or written is told and the
 * rest still go ahead. The password and sender number are stored scrambled with ScrambleBytes.
 */
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/ini_file.h"
#include "platform/registry_file.h"
#include "platform/support.h"
#include "platform/user_folders.h"
#include "settings/registry_access.h"

namespace corvane {

namespace {

namespace fs = std::filesystem;

constexpr const char* kIniSection = "DefaultSetup";
constexpr std::int32_t kDefaultPort = 2708;
constexpr const char* kDefaultCountryCode = "44";

// Trailing slashes are stripped first, so "/home/u/" joined with "/Corvane/Data" gives
// "/home/u/Corvane/Data"; `relative` must start with '/', and an empty folder yields `relative`
// alone.
std::string JoinPath(std::string folder, const char* relative) {
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder + relative;
}

// Unscrambles the whole stored value, so a text whose scrambled form holds a zero
// byte still reads back complete; values stored with the length of their text by
// earlier versions read back as they always did.
std::string ReadScrambledValue(const Registry& registry, const std::string& name) {
    // At most kScrambledValueLimit bytes are read; the text ends at the first zero byte once
    // unscrambled, and with no zero byte find gives npos and substr keeps all of it.
    std::string bytes = registry.ReadBinaryData(name, kScrambledValueLimit);
    ScrambleBytes(bytes, TRIGOLDEX);
    return bytes.substr(0, bytes.find('\0'));
}

// Records the folder as "DBName" so that ReadRegistryValues, here and on later runs, reads it back
// into DataFolder; a failure is only told.
void RecordDataFolder(const std::string& registryPath, const std::string& folder, Notices& told) {
    WithRegistryKey(
        registryPath, kSettingsKey,
        [&](Registry& registry) { registry.WriteString("DBName", folder); }, told);
}

// A missing value takes the default given here, port 2708 or country code "44"; ReadRegistryValues
// runs afterwards, so any value the registry holds replaces these.
void ReadIniDefaults(AppSettings& settings, const SettingsEnvironment& env) {
    const IniFile ini(FirstRunIniPath(env));
    settings.ServerIPAddress = ini.ReadString(kIniSection, "IPAddress", "");
    settings.ServerIPPort = ini.ReadInteger(kIniSection, "IPPort", kDefaultPort);
    settings.DefaultCountryCode =
        ini.ReadString(kIniSection, "DefaultCountryCode", kDefaultCountryCode);
}

void ReadRegistryValues(AppSettings& settings, const std::string& registryPath, bool firstRun,
                        Notices& told) {
    Registry registry(registryPath);
    bool haveCountryCode = false;
    // The key is created when missing; when it cannot be opened, settings keep what the earlier
    // steps set and only the registry's notices are told.
    const bool opened = registry.OpenKey(kSettingsKey, true);
    AddNotices(told, registry.TakeNotices());
    if (opened) {
        const Registry& r = registry;
        ReadValue(
            r, "ServerIPAddress",
            [&] { settings.ServerIPAddress = r.ReadString("ServerIPAddress"); }, told);
        ReadValue(
            r, "ServerIPPort", [&] { settings.ServerIPPort = r.ReadInteger("ServerIPPort"); },
            told);
        ReadValue(
            r, "Signature", [&] { settings.Signature = r.ReadString("Signature"); }, told);
        ReadValue(
            r, "DBName", [&] { settings.DataFolder = r.ReadString("DBName"); }, told);
        ReadValue(
            r, "SenderNumber",
            [&] { settings.SenderNumber = ReadScrambledValue(r, "SenderNumber"); }, told);
        ReadValue(
            r, "ServerLoginName",
            [&] { settings.ServerLoginName = r.ReadString("ServerLoginName"); }, told);
        ReadValue(
            r, "ServerPassword",
            [&] { settings.ServerPassword = ReadScrambledValue(r, "ServerPassword"); }, told);
        // The keyring's to give when the file says it keeps it, and holds none.
        std::int32_t inKeyring = 0;
        ReadValue(
            r, kPasswordInKeyring, [&] { inKeyring = r.ReadInteger(kPasswordInKeyring); }, told);
        // Counts as in the keyring only when the flag is set and the file holds no
        // "ServerPassword": with both present the file's scrambled password, just read, is the one
        // used.
        settings.PasswordInKeyring = inKeyring != 0 && !r.ValueExists("ServerPassword");
        // Nothing here asks the keyring, so a keyring-kept password starts out as not yet given;
        // PreparePassword and PasswordForLogin clear this once the keyring gives it.
        settings.PasswordUnread = settings.PasswordInKeyring;
        // ReadValue returns true only for a value that exists and reads without error, so an
        // unreadable country code counts as missing too.
        haveCountryCode = ReadValue(
            r, "DefaultCountryCode",
            [&] { settings.DefaultCountryCode = r.ReadString("DefaultCountryCode"); }, told);
        registry.CloseKey();
    }
    // On the first run the INI file's country code stands until the setup dialog
    // stores one; later the program's own default applies.
    if (!haveCountryCode && !firstRun)
        settings.DefaultCountryCode = kDefaultCountryCode;
}

}  // namespace

// Without a QCoreApplication instance iniPath stays empty, and FirstRunIniPath then searches the
// config folders only.
SettingsEnvironment SettingsEnvironment::FromProcess() {
    SettingsEnvironment env;
    env.dataHome = DataHome();
    env.makeDataHome = DataHomeIsDefault();
    env.homeDir = HomeFolder();
    if (QCoreApplication::instance() != nullptr) {
        env.iniPath = IniPathForProgram(
            QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    }
    env.configFolders = SystemConfigFolders();
    env.registryPath = DefaultRegistryPath();
    return env;
}

// With dataHome "/home/u/.local/share" an existing directory this gives
// "/home/u/.local/share/Corvane/Data"; when dataHome is empty, missing or unreadable, the home
// folder is used instead.
std::string DataFolderDefault(const SettingsEnvironment& env) {
    std::error_code error;
    if (!env.dataHome.empty() && fs::is_directory(env.dataHome, error)) {
        return JoinPath(env.dataHome, "/Corvane/Data");
    }
    return JoinPath(env.homeDir, "/Corvane/Data");
}

// The program's own INI file wins when it exists, then each config folder in order; the first
// existing file is taken, and empty when there is none.
std::string FirstRunIniPath(const SettingsEnvironment& env) {
    std::error_code error;
    if (!env.iniPath.empty() && fs::exists(env.iniPath, error))
        return env.iniPath;
    for (const std::string& folder : env.configFolders) {
        std::string path = JoinPath(folder, "/Corvane/Corvane.INI");
        if (fs::exists(path, error))
            return path;
    }
    return {};
}

SettingsLoad LoadSettings(AppSettings& settings, const SettingsEnvironment& env) {
    SettingsLoad outcome;
    // The desktop's own data home, made private as the base directory rules
    // ask, rather than a visible folder in the home folder.
    if (env.makeDataHome && !env.dataHome.empty())
        MakePrivateFolders(env.dataHome);
    const std::string dataFolder = DataFolderDefault(env);
    settings.DataFolder = dataFolder;
    std::error_code error;
    // Decided before the folder is made: a data folder that is later removed makes the next run a
    // first run again, with its INI defaults.
    const bool firstRun = !fs::is_directory(dataFolder, error);
    if (firstRun) {
        // A folder that cannot be made is not reported here: the data files
        // report their own failures when they are written.
        MakePrivateFolders(dataFolder);
        RecordDataFolder(env.registryPath, dataFolder, outcome.Told);
        ReadIniDefaults(settings, env);
    }
    ReadRegistryValues(settings, env.registryPath, firstRun, outcome.Told);
    outcome.FirstRun = firstRun;
    return outcome;
}

SocketTarget ApplySettingsToSocket(const AppSettings& settings) {
    const std::string& address = settings.ServerIPAddress;
    const bool numeric = std::all_of(address.begin(), address.end(),
                                     [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    return {numeric ? SocketTarget::Kind::Address : SocketTarget::Kind::Host, address,
            settings.ServerIPPort};
}

void WriteScrambledValue(Registry& registry, const std::string& name, const std::string& text) {
    // The text is cut at its first zero byte before scrambling, matching ReadScrambledValue, which
    // ends the text at a zero byte.
    std::string bytes = text.substr(0, text.find('\0'));
    ScrambleBytes(bytes, TRIGOLDEX);
    registry.WriteBinaryData(name, bytes);
}

SettingsSave SaveSettings(const AppSettings& settings, const std::string& registryPath) {
    SettingsSave outcome;
    outcome.Saved = WithRegistryKey(
        registryPath, kSettingsKey,
        [&](Registry& registry) {
            registry.WriteString("ServerIPAddress", settings.ServerIPAddress);
            registry.WriteInteger("ServerIPPort", settings.ServerIPPort);
            registry.WriteString("Signature", settings.Signature);
            registry.WriteString("ServerLoginName", settings.ServerLoginName);
            // "ServerPassword" and "PasswordInKeyring" are set together in this one access: kept
            // in the keyring, the file loses the password and gets the flag; otherwise it gets the
            // scrambled password and loses the flag.
            if (settings.PasswordInKeyring)
                registry.DeleteValue("ServerPassword");
            else
                WriteScrambledValue(registry, "ServerPassword", settings.ServerPassword);
            registry.WriteString("DefaultCountryCode", settings.DefaultCountryCode);
            if (settings.PasswordInKeyring)
                registry.WriteInteger(kPasswordInKeyring, 1);
            else
                registry.DeleteValue(kPasswordInKeyring);
        },
        outcome.Told);
    return outcome;
}

// Only "SenderNumber" is written, scrambled, and the key's other values are left as they are.
SettingsSave SaveSenderNumber(const std::string& senderNumber, const std::string& registryPath) {
    SettingsSave outcome;
    outcome.Saved = WithRegistryKey(
        registryPath, kSettingsKey,
        [&](Registry& registry) { WriteScrambledValue(registry, "SenderNumber", senderNumber); },
        outcome.Told);
    return outcome;
}

}  // namespace corvane
