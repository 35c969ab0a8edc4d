// The data file loader's split of a file into entries, and the save it is paired
// with: the entries loaded from any file, saved and loaded again, are the same
// entries, and every list of entries saved loads back as as many entries.

#include "fuzz/fuzz_check.h"
#include "platform/ascii_text.h"
#include "storage/data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text = fuzz::AsText(data, size);

    const std::vector<std::string> entries = DataFileEntries(text);
    const std::string saved = DataFileText(entries);
    FUZZ_CHECK(DataFileEntries(saved) == entries);
    FUZZ_CHECK(DataFileText(DataFileEntries(saved)) == saved);

    // Entries of any bytes (the input cut at each 0x01, so they hold line breaks and
    // zero bytes): no entry is split by a line break or lost after a zero byte.
    const std::vector<std::string> anyEntries = fuzz::SplitAt(text, '\x01');
    const std::vector<std::string> loaded = DataFileEntries(DataFileText(anyEntries));
    FUZZ_CHECK(loaded.size() == anyEntries.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        // Each comes back up to its first zero byte, a space for each line break.
        const std::string& entry = anyEntries[i];
        FUZZ_CHECK(loaded[i] ==
                   ReplaceLineBreaks(std::string_view(entry).substr(0, entry.find('\0'))));
    }
    return 0;
}
