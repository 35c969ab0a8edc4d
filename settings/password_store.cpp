#include "settings/password_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/registry_file.h"
#include "platform/win1252.h"
#include "settings/registry_access.h"
#include "settings/settings_store.h"

namespace corvane {

namespace {

constexpr const char* kNoticeValue = "KeyringNoticeShown";
// More than any password; a larger file is read only this far.
constexpr qint64 kPasswordFileLimit = 4096;

QString KeyOf(const std::string& settingsFile) {
    return QFile::decodeName(QByteArray::fromStdString(settingsFile));
}

KeyringOutcome Unavailable(std::string reason) {
    return {KeyringAnswer::Unavailable, {}, std::move(reason)};
}

// Starts `job` and waits for it with the event loop running. True when it
// finished; false once kKeyringAnswerSeconds have passed without an answer, the
// job then left to finish (and delete itself) whenever the keyring answers, since
// a keyring call in progress cannot be taken back.
bool RunJob(QKeychain::Job* job) {
    const Clock& clock = CurrentClock();
    const std::int64_t start = clock.ElapsedMs();
    bool finished = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&clock, &Clock::Moved, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->setAutoDelete(false);
    job->start();
    for (;;) {
        if (finished)
            return true;
        const std::int64_t elapsed = clock.ElapsedMs() - start;
        if (elapsed >= std::int64_t{kKeyringAnswerSeconds} * 1000) {
            job->setAutoDelete(true);
            return false;
        }
        // Look at the clock again at least once a second; the test clock says
        // when it moves.
        timer.start(int(1000 - elapsed % 1000));
        if (loop.exec() < 0) {
            // The application is ending and refuses new event loops.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
}

std::string NoAnswerReason() {
    return "the keyring did not answer within " + std::to_string(kKeyringAnswerSeconds) +
           " seconds";
}

std::string ReasonOf(const QKeychain::Job& job) {
    const std::string text = FromQString(job.errorString());
    return text.empty() ? std::string("the keyring refused") : text;
}

// Runs a job of the keyring entry for `settingsFile`; the finished job, or null
// after filling `outcome` when there was no answer or no session bus.
template <typename Job>
std::unique_ptr<Job> Run(const std::string& settingsFile, KeyringOutcome& outcome,
                         const std::function<void(Job&)>& prepare = {}) {
    if (!SessionBusPresent()) {
        outcome = Unavailable("there is no D-Bus session bus");
        return nullptr;
    }
    auto job = std::make_unique<Job>(QString::fromLatin1(kKeyringService));
    job->setKey(KeyOf(settingsFile));
    if (prepare)
        prepare(*job);
    if (!RunJob(job.get())) {
        job.release();  // deletes itself once the keyring answers
        outcome = Unavailable(NoAnswerReason());
        return nullptr;
    }
    return job;
}

bool FileHoldsPassword(const std::string& registryPath) {
    Registry registry(registryPath);
    return registry.OpenKey(kSettingsKey, false) && registry.ValueExists("ServerPassword");
}

// The file says where the password is before it lets go of it: a start that
// ends in between finds both, and the file's value then counts.
bool RemoveFileValue(const std::string& registryPath, Notices& told) {
    return WithRegistryKey(
        registryPath, kSettingsKey,
        [](Registry& registry) {
            registry.WriteInteger(kPasswordInKeyring, 1);
            registry.DeleteValue("ServerPassword");
        },
        told);
}

// True the first time it is asked for this settings file.
bool FirstNoKeyringNotice(const std::string& registryPath, Notices& told) {
    bool first = false;
    WithRegistryKey(
        registryPath, kSettingsKey,
        [&](Registry& registry) {
            if (registry.ValueExists(kNoticeValue))
                return;
            registry.WriteInteger(kNoticeValue, 1);
            first = true;
        },
        told);
    return first;
}

PasswordLookup Refused(const std::string& path, const std::string& why) {
    return {{}, std::string(kPasswordFileVariable) + ": " + path + ": " + why};
}

std::string OctalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

}  // namespace

bool SessionBusPresent() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat info {};
    return ::stat((runtime + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

KeyringOutcome ReadKeyringPassword(const std::string& settingsFile) {
    KeyringOutcome outcome;
    const auto job = Run<QKeychain::ReadPasswordJob>(settingsFile, outcome);
    if (!job)
        return outcome;
    switch (job->error()) {
        case QKeychain::NoError:
            return {KeyringAnswer::Done, FromQString(job->textData()), {}};
        case QKeychain::EntryNotFound:
            return {KeyringAnswer::NotFound, {}, {}};
        default:
            return Unavailable(ReasonOf(*job));
    }
}

KeyringOutcome WriteKeyringPassword(const std::string& settingsFile, const std::string& password) {
    KeyringOutcome outcome;
    {
        const QString text = ToQString(password);
        const auto job = Run<QKeychain::WritePasswordJob>(
            settingsFile, outcome, [&](QKeychain::WritePasswordJob& j) { j.setTextData(text); });
        if (!job)
            return outcome;
        if (job->error() != QKeychain::NoError)
            return Unavailable(ReasonOf(*job));
    }
    // Confirmed only by what the keyring gives back.
    const KeyringOutcome readBack = ReadKeyringPassword(settingsFile);
    if (readBack.answer == KeyringAnswer::Unavailable)
        return readBack;
    if (readBack.answer != KeyringAnswer::Done || readBack.password != password)
        return Unavailable("the keyring did not keep the password");
    return {KeyringAnswer::Done, {}, {}};
}

KeyringOutcome DeleteKeyringPassword(const std::string& settingsFile) {
    KeyringOutcome outcome;
    const auto job = Run<QKeychain::DeletePasswordJob>(settingsFile, outcome);
    if (!job)
        return outcome;
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        return {KeyringAnswer::Done, {}, {}};
    return Unavailable(ReasonOf(*job));
}

Notices PreparePassword(AppSettings& settings, const std::string& registryPath) {
    Notices told;
    if (!SessionBusPresent())
        return told;
    if (!settings.PasswordInKeyring) {
        // Only a password the file holds moves: nothing stored is nothing to move.
        if (FileHoldsPassword(registryPath) &&
            WriteKeyringPassword(registryPath, settings.ServerPassword).answer ==
                KeyringAnswer::Done &&
            RemoveFileValue(registryPath, told)) {
            settings.PasswordInKeyring = true;
            settings.PasswordUnread = false;
        }
        return told;
    }
    const KeyringOutcome read = ReadKeyringPassword(registryPath);
    if (read.answer == KeyringAnswer::Done) {
        settings.ServerPassword = read.password;
        settings.PasswordUnread = false;
    }
    return told;
}

PasswordKept KeepPassword(AppSettings& settings, const std::string& registryPath) {
    const KeyringOutcome stored = WriteKeyringPassword(registryPath, settings.ServerPassword);
    settings.PasswordInKeyring = stored.answer == KeyringAnswer::Done;
    settings.PasswordUnread = false;
    return settings.PasswordInKeyring ? PasswordKept::Keyring : PasswordKept::SettingsFile;
}

SettingsSave SaveSetup(AppSettings& settings, const std::string& registryPath, bool passwordTaken) {
    const bool inFile =
        passwordTaken && KeepPassword(settings, registryPath) == PasswordKept::SettingsFile;
    SettingsSave saved = SaveSettings(settings, registryPath);
    if (saved.Saved && inFile && FirstNoKeyringNotice(registryPath, saved.Told))
        saved.Told.push_back({Notice::Shown::Box, kNoKeyringNotice});
    return saved;
}

PasswordLookup PasswordForLogin(AppSettings& settings, const std::string& registryPath,
                                PasswordFileUse use) {
    if (use == PasswordFileUse::Honour && !qEnvironmentVariableIsEmpty(kPasswordFileVariable))
        return ReadPasswordFile(
            QFile::encodeName(qEnvironmentVariable(kPasswordFileVariable)).toStdString());
    if (!settings.PasswordInKeyring)
        return {settings.ServerPassword, {}};
    const KeyringOutcome read = ReadKeyringPassword(registryPath);
    if (read.answer == KeyringAnswer::Done) {
        settings.ServerPassword = read.password;
        settings.PasswordUnread = false;
        return {settings.ServerPassword, {}};
    }
    // A locked keyring whose unlocking was declined answers as if it held
    // nothing: the password the program last had counts then, if it had one.
    if (!settings.PasswordUnread)
        return {settings.ServerPassword, {}};
    if (read.answer == KeyringAnswer::NotFound)
        return {{}, "The keyring gives no password for this account: it may be locked"};
    return {{}, "The password cannot be read from the keyring: " + read.reason};
}

PasswordLookup ReadPasswordFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Refused(path, std::strerror(errno));
    struct stat info {};
    const bool statted = ::fstat(fd, &info) == 0;
    const int statError = errno;
    auto refuse = [&](const std::string& why) {
        ::close(fd);
        return Refused(path, why);
    };
    if (!statted)
        return refuse(std::strerror(statError));
    if (!S_ISREG(info.st_mode))
        return refuse("not a regular file");
    if (info.st_uid != ::geteuid())
        return refuse("not owned by you; refused");
    if ((info.st_mode & 077) != 0) {
        return refuse("others may read or change it (mode " + OctalMode(info.st_mode) +
                      "); refused: make it private with chmod 600");
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return refuse("cannot be read");
    const QByteArray bytes = file.read(kPasswordFileLimit);
    if (file.error() != QFileDevice::NoError)
        return Refused(path, FromQString(file.errorString()));
    return PasswordFromFileText(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                path);
}

PasswordLookup PasswordFromFileText(std::string_view text, const std::string& path) {
    const QByteArray line = [&] {
        QByteArray first(text.data(), qsizetype(std::min(text.find('\n'), text.size())));
        if (first.endsWith('\r'))
            first.chop(1);
        return first;
    }();
    // Stateless: a sequence cut short at the end is no UTF-8, not one kept for later.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(line);
    if (utf8.hasError())
        return {line.toStdString(), {}};
    if (!IsWindows1252Text(decoded))
        return Refused(path, "holds characters a password cannot have (outside Windows-1252)");
    return {FromQString(decoded), {}};
}

}  // namespace corvane
