// The password file's text (CORVANE_PASSWORD_FILE). Whatever the file holds, the
// password is its first line without the line end, read as UTF-8 where it is
// UTF-8 and as Windows-1252 bytes where it is not; and a refusal never repeats
// the file's text, so a password is never printed.

#include <QString>

#include "fuzz/fuzz_check.h"
#include "platform/win1252.h"
#include "settings/password_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text = fuzz::AsText(data, size);
    const PasswordLookup read = PasswordFromFileText(text, "p");

    std::string line(text.substr(0, text.find('\n')));
    if (line.ends_with('\r'))
        line.pop_back();
    FUZZ_CHECK(read.password.find('\n') == std::string::npos);
    if (!read.problem.empty()) {
        FUZZ_CHECK(read.password.empty());
        // Refused only for a character outside Windows-1252, which no message holds.
        FUZZ_CHECK(read.problem.find(line) == std::string::npos);
        return 0;
    }
    const QString utf8 = QString::fromUtf8(line.data(), qsizetype(line.size()));
    if (utf8.toUtf8().toStdString() == line) {
        FUZZ_CHECK(ToQString(read.password) == utf8);
    } else {
        FUZZ_CHECK(read.password == line);
    }
    return 0;
}
