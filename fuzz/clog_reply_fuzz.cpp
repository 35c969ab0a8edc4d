// The log refresh's reading of a CLOG answer line: whatever the gateway sends, a
// line either changes the entry of its ID as a whole (a status word, and a
// well-formed delivery time for SENT and RECEIVED) or changes nothing, and a time
// token never reaches date arithmetic as NaN, infinity or a date out of range.

#include "account/message_log.h"
#include "fuzz/fuzz_check.h"
#include "session/reply_parsing.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view line = fuzz::AsText(data, size);

    // Any token as a delivery time: a date in the log's form, or nothing.
    if (const auto time = FormatDayNumber(line)) {
        FUZZ_CHECK(time->size() >= 20);
        FUZZ_CHECK((*time)[2] == ' ' && (*time)[time->size() - 3] == ':');
    }

    const std::string trimmed = TrimReplyLine(line);
    const int code = ReplyCodeOf(trimmed);
    const std::optional<ClogAnswer> answer = ParseClogAnswer(code, trimmed);
    if (!answer)
        return 0;
    FUZZ_CHECK(!answer->Id.empty());
    FUZZ_CHECK(answer->Status == "SENT" || answer->Status == "RECEIVED" ||
               answer->Status == "SENTR" || answer->Status == "FAILED");
    FUZZ_CHECK(answer->Time.has_value() ==
               (answer->Status == "SENT" || answer->Status == "RECEIVED"));

    // Applied to a log holding that ID twice, the latest entry takes it and the
    // entry still splits into its six fields.
    DataList log(kLogFileName);
    const std::string queued =
        JoinCommaText({answer->Id, "05 May 2008 14:03:09", "QUEUED", "", "Ann", "Hi"});
    log.Assign({queued, "1,x,QUEUED,,Bob,Hi", queued});
    FUZZ_CHECK(ApplyClogAnswer(log, *answer) == ApplyResult::Applied);
    FUZZ_CHECK(log[0] == queued);
    const std::vector<std::string> fields = SplitCommaText(log[2]);
    FUZZ_CHECK(fields.size() == 6);
    FUZZ_CHECK(fields[0] == answer->Id && fields[2] == answer->Status);
    return 0;
}
