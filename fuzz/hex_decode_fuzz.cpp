// HexDecode on any text, and its round trips with HexEncode: bytes encoded decode
// to themselves, and a text of plain hex pairs decoded encodes back to itself.

#include "fuzz/fuzz_check.h"
#include "platform/support.h"

namespace {

constexpr std::size_t kEncodeLimit = 1023;  // bytes HexEncode writes at most
constexpr std::size_t kDecodeLimit = 2047;  // bytes HexDecode gives at most

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text = fuzz::AsText(data, size);

    const std::string decoded = HexDecode(text);
    FUZZ_CHECK(decoded.size() <= text.size() / 2);
    FUZZ_CHECK(decoded.size() <= kDecodeLimit);
    FUZZ_CHECK(decoded.find('\0') == std::string::npos);
    // No zero byte in it, so up to HexEncode's own limit it comes back whole.
    FUZZ_CHECK(HexDecode(HexEncode(decoded)) == decoded.substr(0, kEncodeLimit));

    // Plain pairs of hex digits, none "00", within the limits: decoding and encoding
    // again gives the text in upper case.
    bool plainPairs = text.size() % 2 == 0 && text.size() <= 2 * kEncodeLimit;
    for (std::size_t i = 0; plainPairs && i < text.size(); i += 2) {
        plainPairs = IsHexDigit(text[i]) && IsHexDigit(text[i + 1]) &&
                     !(text[i] == '0' && text[i + 1] == '0');
    }
    if (plainPairs)
        FUZZ_CHECK(HexEncode(decoded) == Upper(text));

    // Any bytes encoded decode to themselves, up to the first zero byte and the limit.
    const std::string_view bytes = text.substr(0, std::min(text.find('\0'), kEncodeLimit));
    const std::string encoded = HexEncode(text);
    FUZZ_CHECK(encoded.size() == 2 * bytes.size());
    FUZZ_CHECK(HexDecode(encoded) == bytes);
    return 0;
}
