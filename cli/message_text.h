#pragma once

// The message text of a send, checked as the message editor holds it: text in
// Windows-1252 (a character it cannot carry refused and named, or, when asked,
// turned into "?" as the editor turns a pasted one), not empty, and no longer
// than the editor takes with the signature that goes with it.

#include <QByteArray>
#include <cstddef>
#include <string>
#include <vector>

namespace corvane::cli {

struct CheckedText {
    std::string Text;                   // Windows-1252, as the editor would hold it
    std::vector<std::string> Problems;  // UTF-8, one per problem; none when it may be sent
};

// `utf8` is the message as given (the command line, a file, standard input).
CheckedText CheckMessageText(const QByteArray& utf8, bool replaceUnencodable,
                             const std::string& signatureSuffix);

// The characters a message takes, as the editor counts them (a line break is
// one) together with the signature suffix.
std::size_t MessageCharacters(const std::string& text, const std::string& signatureSuffix);

// The SMS parts a message of that many characters goes in: 1 up to 160, else
// one per 134 characters.
std::size_t MessageParts(std::size_t characters);

// The input without one line break at its end (LF or CR LF): what `echo` and
// text files add after the message.
QByteArray WithoutTrailingLineBreak(QByteArray input);

}  // namespace corvane::cli
