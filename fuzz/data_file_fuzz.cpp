// The data file loader's split of a file into entries, and the save it is paired
// with: the entries loaded from any file, saved and loaded again, are the same
// entries; every list of entries saved loads back as as many entries; and a line
// the loader cannot read (a zero byte, too long) costs that line alone.

#include <algorithm>

#include "fuzz/fuzz_check.h"
#include "platform/ascii_text.h"
#include "storage/data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text = fuzz::AsText(data, size);

    // A short longest entry, so that inputs of any size reach it.
    constexpr std::size_t kCap = 40;
    const DataFileLines lines = ReadDataFileLines(text, kCap);
    const std::string saved = DataFileText(lines.entries);
    const DataFileLines reloaded = ReadDataFileLines(saved, kCap);
    FUZZ_CHECK(reloaded.entries == lines.entries);
    FUZZ_CHECK(reloaded.setAside == 0);
    FUZZ_CHECK(DataFileText(DataFileEntries(saved)) == saved);

    // Appending a readable line after the text (on a line of its own) never
    // changes what the text's lines load as: a damaged line ends where its line ends.
    std::string extended(text);
    extended += "\r\nlast\r\n";
    const DataFileLines more = ReadDataFileLines(extended, kCap);
    FUZZ_CHECK(more.setAside == lines.setAside);
    FUZZ_CHECK(more.entries.size() > lines.entries.size() && more.entries.back() == "last");
    FUZZ_CHECK(std::equal(lines.entries.begin(), lines.entries.end(), more.entries.begin()));

    // Entries of any bytes (the input cut at each 0x01, so they hold line breaks and
    // zero bytes): no entry is split by a line break or lost after a zero byte.
    const std::vector<std::string> anyEntries = fuzz::SplitAt(text, '\x01');
    const std::vector<std::string> loaded = DataFileEntries(DataFileText(anyEntries));
    std::vector<std::string> expected;
    for (const std::string& entry : anyEntries) {
        // Each comes back up to its first zero byte, a space for each line break.
        std::string kept = ReplaceLineBreaks(std::string_view(entry).substr(0, entry.find('\0')));
        if (kept.size() <= kMaxEntryLength)
            expected.push_back(std::move(kept));
    }
    FUZZ_CHECK(loaded == expected);
    return 0;
}
