// The comma text reader, on any line, and the writer's promise that every list of
// fields it joins splits back into the same fields.

#include "fuzz/fuzz_check.h"
#include "storage/comma_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text = fuzz::AsText(data, size);

    // Whatever a line holds, its fields written again read back as the same fields.
    const std::vector<std::string> fields = SplitCommaText(text);
    FUZZ_CHECK(SplitCommaText(JoinCommaText(fields)) == fields);

    // Fields of any bytes but zero (which ends the text), split from the input at its
    // zero bytes, survive a join and a split unchanged: quoting, commas, blanks, quotes.
    const std::vector<std::string> anyFields = fuzz::SplitAt(text, '\0');
    FUZZ_CHECK(SplitCommaText(JoinCommaText(anyFields)) == anyFields);
    return 0;
}
