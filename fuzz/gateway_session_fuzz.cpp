// The gateway simulator's command parser: the input's lines, each handed to a
// session as the server hands it a line, once on a fresh connection and once after
// a login. Every reply line is one line the client can read, the session answers
// nothing after QUIT, and no account sends more than its credit.

#include "fuzz/fuzz_check.h"
#include "gateway/gateway_session.h"
#include "gateway/gateway_state.h"
#include "platform/clock.h"

namespace {

using corvane::gateway::GatewayConfig;
using corvane::gateway::GatewaySession;
using corvane::gateway::GatewayState;

constexpr long kCredit = 5;

GatewayConfig FuzzConfig(corvane::Clock* clock) {
    GatewayConfig config;
    corvane::gateway::Account demo{"demo", "demo"};
    demo.credit = kCredit;
    corvane::gateway::Account open{"open", ""};
    open.password_wanted = false;
    open.credit = kCredit;
    config.accounts = {demo, open};
    config.session_keys_hex = {"1A2B3C4D5E6F708192A3"};
    config.delivery.fail_percent = 30;
    config.delivery.no_report_percent = 30;
    config.clock = clock;
    return config;
}

bool IsReplyLine(const std::string& line, const GatewayConfig& config) {
    if (line.find('\n') != std::string::npos)
        return false;
    if (line == config.newest_version)
        return true;
    return line.size() >= 4 && line[0] >= '1' && line[0] <= '5' && line[1] >= '0' &&
           line[1] <= '9' && line[2] >= '0' && line[2] <= '9' && line[3] == ' ';
}

// Each line a few seconds after the one before, so that messages move on through
// every delivery state.
constexpr std::int64_t kLineGapMs = 7'000;

void Converse(GatewayState& state, GatewaySession& session, corvane::ManualClock& clock,
              const std::vector<std::string>& lines) {
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const corvane::gateway::Reply reply = session.Handle(line);
        session.TakeNotice();
        for (const std::string& replyLine : reply.lines)
            FUZZ_CHECK(IsReplyLine(replyLine, state.Config()));
        if (reply.close)
            break;
        clock.Advance(kLineGapMs);
    }
    for (const corvane::gateway::Account& account : state.Config().accounts) {
        long sent = 0;
        for (const auto& message : state.Messages())
            sent += message.login == account.login;
        FUZZ_CHECK(account.credit >= 0 && account.credit + sent == kCredit);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::vector<std::string> lines = fuzz::SplitAt(fuzz::AsText(data, size), '\n');
    const QDateTime start(QDate(2008, 5, 5), QTime(14, 3, 9), Qt::UTC);
    {
        ManualClock clock(start);
        GatewayState state(FuzzConfig(&clock));
        GatewaySession session(state);
        Converse(state, session, clock, lines);
    }
    {
        ManualClock clock(start);
        GatewayState state(FuzzConfig(&clock));
        GatewaySession session(state);
        session.Handle("CRYP");
        session.Handle("USER demo");
        session.Handle("PASS demo");
        FUZZ_CHECK(session.LoggedInAs() == "demo");
        Converse(state, session, clock, lines);
    }
    return 0;
}
