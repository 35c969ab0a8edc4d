// Reading the gateway's reply lines, on any line: the trimming, the reply code, the
// session key, and the leading number, checked against the C library's strtol.

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "fuzz/fuzz_check.h"
#include "session/reply_parsing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view line = fuzz::AsText(data, size);

    const std::string trimmed = TrimReplyLine(line);
    FUZZ_CHECK(line.find(trimmed) != std::string_view::npos);
    if (!trimmed.empty()) {
        FUZZ_CHECK(static_cast<unsigned char>(trimmed.front()) > 32);
        FUZZ_CHECK(static_cast<unsigned char>(trimmed.back()) > 32);
    }
    FUZZ_CHECK(TrimReplyLine(trimmed) == trimmed);

    // atol's reading without its undefined overflow is strtol's: it clamps alike.
    // strtol stops at the first zero byte, where ours stops at a byte that is no digit.
    const std::string copy(line);
    const long expected = std::strtol(copy.c_str(), nullptr, 10);
    FUZZ_CHECK(ParseLeadingLong(line) == expected);

    const int code = ReplyCodeOf(line);
    if (line.size() < 3)
        FUZZ_CHECK(code == 0);
    else
        FUZZ_CHECK(code == (expected > INT_MAX   ? INT_MAX
                            : expected < INT_MIN ? INT_MIN
                                                 : expected));

    const std::string key = ExtractSessionKey(line);
    FUZZ_CHECK(key.find('\0') == std::string::npos);
    FUZZ_CHECK(key.size() <= (line.size() > 4 ? (line.size() - 4) / 2 : 0));
    return 0;
}
