/*
 * Copies a file next to itself under a name made from a kind word and the local time. It returns
 * the copy's path together with a box notice that tells the user where the copy is.
 * KeepDamagedCopy and KeepOutsideCopy differ only in the kind word and the sentence of the notice,
 * and the damaged one can add a note.
 */
#include "platform/kept_copy.h"

#include <QFile>

#include "platform/clock.h"

namespace corvane {

namespace {

QString QtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<KeptCopy> KeepCopy(const std::string& path, const char* kind, const std::string& what,
                                 const std::string& note = {}) {
    const std::string stamp =
        CurrentClock().LocalNow().toString(QStringLiteral("yyyy-MM-dd-HHmmss")).toStdString();
    // The copy is named path.kind-stamp. When that name exists, -2, -3 and so on are added, so an
    // earlier copy made in the same second stays.
    const std::string base = path + "." + kind + "-" + stamp;
    std::string copy = base;
    for (int n = 2; QFile::exists(QtPath(copy)); ++n)
        copy = base + "-" + std::to_string(n);
    // If the copy fails, the result is nothing and no notice is made.
    if (!QFile::copy(QtPath(path), QtPath(copy)))
        return std::nullopt;
    // The copy is set to owner read and write only.
    QFile::setPermissions(QtPath(copy), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return KeptCopy{
        copy,
        {Notice::Shown::Box, FileName(path) + what + copy + (note.empty() ? "" : "\r" + note)}};
}

}  // namespace

std::optional<KeptCopy> KeepDamagedCopy(const std::string& path, const std::string& note) {
    return KeepCopy(path, "damaged", " could not be read in full. The original file was kept as ",
                    note);
}

std::optional<KeptCopy> KeepOutsideCopy(const std::string& path) {
    return KeepCopy(path, "outside",
                    " was changed by another program while you were editing it. That version "
                    "was kept as ");
}

}  // namespace corvane
