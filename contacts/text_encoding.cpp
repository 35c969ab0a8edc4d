/*
 * Detects and decodes the text of contacts files. DetectEncoding tries a byte-order mark, then the
 * UTF-16 zero-byte guess, then a full UTF-8 check, and falls back to Windows-1252. Utf8Check and
 * TextDecoder share the Utf8Byte state machine, which keeps need, code and least between calls, so
 * a sequence split across two pieces continues on the next call. TextDecoder also holds half a
 * UTF-16 unit in pendingByte_. Callers feed pieces to Decode and call Finish once at the end;
 * DecodeText does this for one whole buffer.
 */
#include "contacts/text_encoding.h"

#include "platform/win1252.h"

namespace corvane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// QString holds UTF-16, so characters above U+FFFF are stored as a surrogate pair.
void Append(QString& out, char32_t character) {
    if (character < 0x10000) {
        out.append(QChar(static_cast<char16_t>(character)));
    } else {
        out.append(QChar(QChar::highSurrogate(character)));
        out.append(QChar(QChar::lowSurrogate(character)));
    }
}

// One byte through a UTF-8 decoder's state; calls `put` with every character
// completed and `bad` for every invalid sequence.
template <class Put, class Bad>
void Utf8Byte(unsigned char byte, int& need, char32_t& code, char32_t& least, Put put, Bad bad) {
    if (need > 0) {
        // Each continuation byte (10xxxxxx) adds its low six bits to the code.
        if ((byte & 0xC0) == 0x80) {
            code = (code << 6) | (byte & 0x3F);
            if (--need == 0) {
                // Rejects overlong forms (below the lead byte's least), values past U+10FFFF and
                // surrogates. For example, C0 80 decodes to 0, which is below 0x80, so it is bad.
                if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    bad();
                else
                    put(code);
            }
            return;
        }
        // A sequence cut short: the byte starts afresh.
        need = 0;
        // After reporting the cut sequence, control falls through so this byte is read again as a
        // fresh start.
        bad();
    }
    if (byte < 0x80) {
        put(byte);
    } else if ((byte & 0xE0) == 0xC0) {
        // A lead byte 110xxxxx needs one continuation, and the result must be at least 0x80.
        need = 1, code = byte & 0x1F, least = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        need = 2, code = byte & 0x0F, least = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        need = 3, code = byte & 0x07, least = 0x10000;
    } else {
        // A stray continuation byte, or a byte F8 to FF, cannot start a sequence.
        bad();
    }
}

}  // namespace

// The UTF-8 mark is three bytes and is tested first. Without a mark, the result has no encoding
// and a length of 0.
ByteOrderMark FindByteOrderMark(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        return {TextEncoding::Utf8, 3};
    if (head.substr(0, 2) == "\xFF\xFE")
        return {TextEncoding::Utf16LittleEndian, 2};
    if (head.substr(0, 2) == "\xFE\xFF")
        return {TextEncoding::Utf16BigEndian, 2};
    return {};
}

std::optional<TextEncoding> GuessUtf16(std::string_view head) {
    // Looks at no more than the first 4096 bytes (2048 units) and drops an odd last byte; with
    // fewer than two units it makes no guess.
    const std::size_t pairs = std::min<std::size_t>(head.size(), 4096) / 2;
    if (pairs < 2)
        return std::nullopt;
    std::size_t zeroFirst = 0;
    std::size_t zeroSecond = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const bool first = head[2 * i] == '\0';
        const bool second = head[2 * i + 1] == '\0';
        if (first && !second)
            ++zeroFirst;
        else if (second && !first)
            ++zeroSecond;
    }
    // Most units of a contacts file are ASCII: a zero on one side nearly everywhere.
    if (zeroSecond * 10 >= pairs * 7 && zeroFirst == 0)
        return TextEncoding::Utf16LittleEndian;
    if (zeroFirst * 10 >= pairs * 7 && zeroSecond == 0)
        return TextEncoding::Utf16BigEndian;
    return std::nullopt;
}

bool Utf8Check::Feed(std::string_view bytes) {
    // Once invalid, the check stays invalid and reads nothing more.
    if (!valid_)
        return false;
    const auto bad = [this] { valid_ = false; };
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Plain ASCII between sequences is the common case: nothing to keep.
        if (byte < 0x80 && need_ == 0)
            continue;
        Utf8Byte(
            byte, need_, code_, least_, [](char32_t) {}, bad);
        if (!valid_)
            return false;
    }
    return true;
}

bool Utf8Check::Finish() const {
    // A sequence still open at the end means the text was cut inside a character.
    return valid_ && need_ == 0;
}

TextDecoder::TextDecoder(TextEncoding encoding) : encoding_(encoding) {}

void TextDecoder::Decode(std::string_view bytes, QString& out) {
    switch (encoding_) {
        case TextEncoding::Windows1252:
            // One byte per character, so no state carries across pieces.
            out.append(ToQString(bytes));
            return;
        case TextEncoding::Utf8: {
            out.reserve(out.size() + static_cast<qsizetype>(bytes.size()));
            const auto put = [&out](char32_t character) { Append(out, character); };
            const auto bad = [&out] { out.append(QChar(static_cast<char16_t>(kReplacement))); };
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 0x80 && need_ == 0)
                    out.append(QChar(byte));
                else
                    Utf8Byte(byte, need_, code_, least_, put, bad);
            }
            return;
        }
        case TextEncoding::Utf16LittleEndian:
        case TextEncoding::Utf16BigEndian: {
            const bool little = encoding_ == TextEncoding::Utf16LittleEndian;
            out.reserve(out.size() + static_cast<qsizetype>(bytes.size() / 2));
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                // The first byte of a unit waits here until its partner arrives, possibly in the
                // next piece.
                if (pendingByte_ < 0) {
                    pendingByte_ = byte;
                    continue;
                }
                // For example, little-endian bytes 41 00 give unit 0x0041.
                const auto unit = static_cast<char16_t>(little ? (byte << 8) | pendingByte_
                                                               : (pendingByte_ << 8) | byte);
                pendingByte_ = -1;
                // Surrogates pass as they come; a lone one becomes "?" when kept.
                out.append(QChar(unit));
            }
            return;
        }
    }
}

void TextDecoder::Finish(QString& out) {
    // Whatever is left unfinished becomes a single U+FFFD. Resetting the state afterwards lets the
    // decoder be reused.
    if (need_ > 0 || pendingByte_ >= 0)
        out.append(QChar(static_cast<char16_t>(kReplacement)));
    need_ = 0;
    pendingByte_ = -1;
}

TextEncoding DetectEncoding(std::string_view bytes) {
    if (const ByteOrderMark mark = FindByteOrderMark(bytes); mark.encoding)
        return *mark.encoding;
    if (const auto utf16 = GuessUtf16(bytes))
        return *utf16;
    Utf8Check check;
    // The result of Feed is not needed, since Finish also covers validity.
    check.Feed(bytes);
    return check.Finish() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString DecodeText(std::string_view bytes, TextEncoding encoding) {
    const ByteOrderMark mark = FindByteOrderMark(bytes);
    // The mark is removed only when it names the encoding being decoded. For example, a UTF-8 mark
    // decoded as Windows-1252 stays in the text as three characters.
    if (mark.encoding == encoding)
        bytes.remove_prefix(mark.length);
    TextDecoder decoder(encoding);
    QString text;
    decoder.Decode(bytes, text);
    decoder.Finish(text);
    return text;
}

}  // namespace corvane
