#pragma once

// The encodings of contacts files that other programs write: UTF-8 with or
// without a byte-order mark, UTF-16 with one (or told by its zero bytes), and
// Windows-1252 for the rest. A file is decoded piece by piece, so that a large
// one never has to be held whole.

#include <QString>
#include <cstddef>
#include <optional>
#include <string_view>

namespace corvane {

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

// The encoding a byte-order mark at the start of `head` names, and its length.
struct ByteOrderMark {
    std::optional<TextEncoding> encoding;
    std::size_t length = 0;
};
ByteOrderMark FindByteOrderMark(std::string_view head);

// UTF-16 without a byte-order mark, told by the zero byte that each ASCII
// character of the file's start carries on the same side; nothing otherwise.
std::optional<TextEncoding> GuessUtf16(std::string_view head);

// Checks bytes given piece by piece for UTF-8: no invalid, overlong or
// surrogate sequence, none cut off at the end.
class Utf8Check {
  public:
    // False from the first invalid byte on.
    bool Feed(std::string_view bytes);
    // True when everything fed is UTF-8 and no sequence was left unfinished.
    bool Finish() const;

  private:
    bool valid_ = true;
    int need_ = 0;
    char32_t code_ = 0;
    char32_t least_ = 0;
};

// Decodes bytes given piece by piece: a character cut between two pieces is
// completed by the next. Bytes that are not valid in the encoding become
// U+FFFD.
class TextDecoder {
  public:
    explicit TextDecoder(TextEncoding encoding);

    TextEncoding Encoding() const { return encoding_; }
    void Decode(std::string_view bytes, QString& out);
    // Ends the text: an unfinished character becomes U+FFFD.
    void Finish(QString& out);

  private:
    TextEncoding encoding_;
    int need_ = 0;
    char32_t code_ = 0;
    char32_t least_ = 0;
    int pendingByte_ = -1;  // the first byte of a UTF-16 unit cut in half
};

// The encoding of a whole text: its byte-order mark, else UTF-16 told by its
// zero bytes, else UTF-8 when it is valid UTF-8, else Windows-1252.
TextEncoding DetectEncoding(std::string_view bytes);

// A whole text decoded, without its byte-order mark.
QString DecodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace corvane
