/*
 * Reads the desktop program's settings and data files without writing anything. Data files are
 * read under a shared flock on their lock file, when one exists. The bytes are parsed into entries
 * after the lock is released. Login values are read lazily through a lambda over the caller's
 * settings. Missing server setup and unreadable files become CliError with their own exit
 * statuses.
 */
#include "cli/cli_profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"
#include "settings/password_store.h"

namespace corvane::cli {

namespace {

// A shared flock on "<file>.lock" while it lives, when that file exists: the
// writers take it exclusively around each change, so nothing is read half
// written. Without a lock file nobody has written the file through it yet.
class SharedLock {
  public:
    explicit SharedLock(const std::string& path)
        : fd_(::open((path + ".lock").c_str(), O_RDONLY | O_CLOEXEC)) {
        // Retried only after an interrupted call; any other flock failure, or a missing lock file,
        // leaves the read unlocked.
        while (fd_ >= 0 && ::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
        }
    }
    ~SharedLock() {
        // Closing the descriptor releases the flock.
        if (fd_ >= 0)
            ::close(fd_);
    }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

  private:
    int fd_;
};

}  // namespace

CliProfile ReadProfile(const SettingsEnvironment& environment, CliStreams& io) {
    CliProfile profile;
    // The problems found while reading come back in load.Told and are printed at once, not thrown.
    const SettingsLoad load = ReadSettings(profile.settings, environment);
    TellNotices(io, load.Told);
    profile.firstRun = load.FirstRun;
    return profile;
}

std::vector<std::string> ReadDataEntries(const std::string& dataFolder,
                                         const std::string& fileName) {
    const std::string path = dataFolder + "/" + fileName;
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    QByteArray bytes;
    {
        SharedLock lock(path);
        // Checked under the lock, so a file made by a writer holding it is seen whole or not at
        // all.
        if (!file.exists())
            return {};
        if (!file.open(QIODevice::ReadOnly))
            throw CliError(ExitStatus::NoInput,
                           "cannot read " + path + ": " + file.errorString().toStdString());
        bytes = file.readAll();
        // readAll does not report failure itself, so the file's error state is checked afterwards.
        if (file.error() != QFileDevice::NoError)
            throw CliError(ExitStatus::NoInput,
                           "cannot read " + path + ": " + file.errorString().toStdString());
    }
    return DataFileEntries(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

DataList ReadDataList(const std::string& dataFolder, const std::string& fileName) {
    DataList list(fileName, dataFolder);
    list.Assign(ReadDataEntries(dataFolder, fileName));
    return list;
}

LoginSource LoginOf(AppSettings& settings, const std::string& registryPath) {
    // Captures the settings by reference and the path by copy. The password is looked up again at
    // each call, so each login sees the current keyring or file.
    return [&settings, registryPath] {
        PasswordLookup password = PasswordForLogin(settings, registryPath, PasswordFileUse::Honour);
        return LoginValues{settings.ServerLoginName, std::move(password.password),
                           std::move(password.problem)};
    };
}

std::string PasswordPlace(const AppSettings& settings) {
    // The password-file variable wins over whatever the settings say.
    if (!qEnvironmentVariableIsEmpty(kPasswordFileVariable))
        return "password file";
    if (settings.PasswordInKeyring)
        return "keyring";
    // An empty string means no password is kept anywhere.
    return settings.ServerPassword.empty() ? std::string() : "settings file";
}

void RequireServer(const AppSettings& settings) {
    // Both an address and a positive port are required; either one missing is the same
    // configuration error.
    if (!settings.ServerIPAddress.empty() && settings.ServerIPPort > 0)
        return;
    throw CliError(ExitStatus::Config,
                   "no gateway server is set up yet: run the setup of the Corvane desktop "
                   "program (Edit, Setup), or set one with\n"
                   "  corvane-cli config --server HOST --port PORT --login NAME --password-stdin");
}

}  // namespace corvane::cli
