#include "platform/kept_copy.h"

#include <QFile>

#include "platform/clock.h"
#include "platform/dialogs.h"

namespace corvane {

namespace {

QString QtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<std::string> KeepDamagedCopy(const std::string& path) {
    const std::string stamp =
        CurrentClock().LocalNow().toString(QStringLiteral("yyyy-MM-dd-HHmmss")).toStdString();
    const std::string base = path + ".damaged-" + stamp;
    std::string copy = base;
    for (int n = 2; QFile::exists(QtPath(copy)); ++n)
        copy = base + "-" + std::to_string(n);
    if (!QFile::copy(QtPath(path), QtPath(copy)))
        return std::nullopt;
    QFile::setPermissions(QtPath(copy), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    MessageBox(FileName(path) + " could not be read in full. The original file was kept as " + copy,
               kApplicationTitle);
    return copy;
}

}  // namespace corvane
