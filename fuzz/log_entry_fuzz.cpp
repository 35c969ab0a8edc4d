// A Log.dat line as the log window's search, sort, export and statistics read
// it: its times read as real dates or not at all, its CSV line read back by a
// strict CSV reader to the same fields, a search typed a key at a time finding
// what the same search made at once finds, and the fast text search finding
// what std::string_view::find finds.

#include <QLocale>

#include "account/log_export.h"
#include "account/log_records.h"
#include "account/log_search.h"
#include "account/log_view.h"
#include "storage/data_files.h"
#include "fuzz/fuzz_check.h"
// The tests' strict reader of RFC 4180 text, built into this target.
#include "tests/support/csv_reader.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text = fuzz::AsText(data, size);
    static const LogTimeReader times(QLocale(QLocale::English, QLocale::UnitedKingdom));

    // Times: a real date and time of day, or nothing.
    for (const std::string& line : fuzz::SplitAt(text, '\n')) {
        if (const std::optional<LogTime> time = times.Read(line)) {
            FUZZ_CHECK(QDate::isValid(time->year, time->month, time->day));
            FUZZ_CHECK(time->hour < 24 && time->minute < 60 && time->second < 60);
            FUZZ_CHECK(time->Iso().size() == 19);
        }
    }

    // The first line as an entry, exported and read back.
    const std::vector<std::string> lines = DataFileEntries(text);
    DataList log(kLogFileName);
    log.Assign(lines);
    if (!lines.empty()) {
        const std::string csv = LogCsv(log, {0}, times);
        FUZZ_CHECK(csv.rfind("\xEF\xBB\xBF", 0) == 0);
        const std::optional<test::CsvRecords> records = test::ReadCsv(csv.substr(3));
        FUZZ_CHECK(records.has_value() && records->size() == 2);
        const LogRecord record = ReadLogRecord(lines[0], times);
        const std::vector<std::string> expected = {
            Utf8Of(record.id),
            Utf8Of(IsoOrAsWritten(record.queued, record.queuedTime)),
            Utf8Of(record.status),
            Utf8Of(IsoOrAsWritten(record.delivered, record.deliveredTime)),
            Utf8Of(record.recipient),
            Utf8Of(record.message)};
        FUZZ_CHECK((*records)[1] == expected);
    }

    // The last line's first bytes as a search over all lines, typed a key at a
    // time: what the same search made at once finds.
    if (lines.empty())
        return 0;
    const std::string typed = lines.back().substr(0, 4);
    DataList addressBook(kAddressFileName);
    LogView view;
    view.Update(log, addressBook);
    LogFilter filter;
    for (std::size_t length = 1; length <= typed.size(); ++length) {
        filter.search = QString::fromLatin1(typed.data(), qsizetype(length));
        view.SetFilter(filter);
    }
    LogView fresh;
    fresh.Update(log, addressBook);
    fresh.SetFilter(filter);
    FUZZ_CHECK(view.Rows() == fresh.Rows());
    for (const std::uint32_t row : view.Rows())
        FUZZ_CHECK(row < lines.size());
    if (const std::optional<std::string> folded = FoldSearchQuery(filter.search)) {
        for (const std::string& line : lines) {
            const std::string entry = FoldSearchText(line);
            FUZZ_CHECK(FindText(entry, *folded) == std::string_view(entry).find(*folded));
        }
    }
    return 0;
}
