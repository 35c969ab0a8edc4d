// The CSV contacts reader on any bytes: it reads the same contacts whatever
// pieces the text comes in, every contact it reads can be planned, and the
// contacts as the address book would keep them read back the same once exported.

#include "contacts/csv_reader.h"
#include "contacts/text_encoding.h"
#include "fuzz/contact_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view bytes = fuzz::AsText(data, size);
    const QString text = DecodeText(bytes, DetectEncoding(bytes));

    CsvContactReader whole;
    std::vector<ImportedContact> contacts;
    whole.Feed(text, contacts);
    whole.Finish(contacts);

    // Cut at a place the input chooses, and into pieces of three.
    const qsizetype cut = size > 0 ? data[0] % (text.size() + 1) : 0;
    CsvContactReader twoPieces;
    std::vector<ImportedContact> again;
    twoPieces.Feed(QStringView(text).left(cut), again);
    twoPieces.Feed(QStringView(text).mid(cut), again);
    twoPieces.Finish(again);
    FUZZ_CHECK(again == contacts);

    CsvRecordParser parser(u';');
    std::vector<CsvRecordParser::Record> records;
    std::vector<CsvRecordParser::Record> piecewise;
    parser.Feed(text, records);
    parser.Finish(records);
    CsvRecordParser pieces(u';');
    for (qsizetype i = 0; i < text.size(); i += 3)
        pieces.Feed(QStringView(text).mid(i, 3), piecewise);
    pieces.Finish(piecewise);
    FUZZ_CHECK(piecewise == records);

    ImportPlan plan(DataList(kAddressFileName), DataList(kGroupFileName), "44");
    for (const ImportedContact& contact : contacts) {
        const ImportRow& row = plan.Add(contact);
        FUZZ_CHECK(row.name.size() <= kContactNameLength);
        FUZZ_CHECK(row.number.size() <= kContactNumberLength);
    }
    fuzz::CheckExportReadsBack(contacts);
    return 0;
}
