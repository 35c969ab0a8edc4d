// corvane-cli's check of a message given on the command line, in a file or on
// standard input: any bytes, and its promises. A text it lets through is
// Windows-1252 that stands for exactly the characters given (or "?" in their
// place with --replace), holds no NUL, and fits the editor's limit; without
// --replace it is the input itself, character for character.

#include "cli/message_text.h"
#include "fuzz/fuzz_check.h"
#include "messaging/editor_rules.h"
#include "platform/win1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::string suffix = size > 0 && data[0] % 2 == 1 ? " <Ann>" : "";
    const bool validUtf8 = QString::fromUtf8(input).toUtf8() == input;
    const std::size_t characters = QString::fromUtf8(input).toStdU32String().size();

    for (const bool replace : {false, true}) {
        const cli::CheckedText checked = cli::CheckMessageText(input, replace, suffix);
        if (!checked.Problems.empty())
            continue;
        FUZZ_CHECK(validUtf8);
        FUZZ_CHECK(!checked.Text.empty());
        FUZZ_CHECK(checked.Text.find('\0') == std::string::npos);
        FUZZ_CHECK(checked.Text.size() == characters);
        FUZZ_CHECK(cli::MessageCharacters(checked.Text, suffix) <= std::size_t(kMessageCharacters));
        if (!replace)
            FUZZ_CHECK(ToQString(checked.Text).toUtf8() == input);
    }
    return 0;
}
