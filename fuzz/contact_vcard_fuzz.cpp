// The vCard reader on any bytes: it reads the same cards whatever pieces the
// text comes in, and the contacts as the address book would keep them read
// back the same once exported.

#include "contacts/text_encoding.h"
#include "contacts/vcard.h"
#include "fuzz/contact_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view bytes = fuzz::AsText(data, size);
    const TextEncoding encoding = DetectEncoding(bytes);
    const QString text = DecodeText(bytes, encoding);
    const bool fromWindows1252 = encoding == TextEncoding::Windows1252;

    VCardReader whole(fromWindows1252);
    std::vector<ImportedContact> contacts;
    whole.Feed(text, contacts);
    whole.Finish(contacts);

    VCardReader pieces(fromWindows1252);
    std::vector<ImportedContact> again;
    const qsizetype step = size > 0 ? 1 + data[0] % 16 : 1;
    for (qsizetype i = 0; i < text.size(); i += step)
        pieces.Feed(QStringView(text).mid(i, step), again);
    pieces.Finish(again);
    FUZZ_CHECK(again == contacts);

    fuzz::CheckExportReadsBack(contacts);
    return 0;
}
