#pragma once

// The baselines of the exchanges the program makes: a plain socket to the gateway
// simulator, each line typed by hand and each reply awaited, nothing more.

#include <QTcpSocket>
#include <QTimer>
#include <string>

#include "bench/support/bench_harness.h"

namespace corvane::bench {

class RawGatewayClient {
  public:
    // Connects to the simulator on 127.0.0.1 and reads its greeting.
    explicit RawGatewayClient(int port);
    ~RawGatewayClient();
    RawGatewayClient(const RawGatewayClient&) = delete;
    RawGatewayClient& operator=(const RawGatewayClient&) = delete;

    // The next reply line; the benchmark fails when none comes within a minute.
    std::string Reply();
    void Send(const std::string& line);
    // Sends the line and requires a reply starting with `code`.
    void Exchange(const std::string& line, const std::string& code);
    // "user ann", "pass s3cret".
    void LogIn();

  private:
    Stopwatch watch_;
    QTcpSocket socket_;
    // Wakes the waits now and then, so that a server gone quiet ends the
    // benchmark instead of hanging it.
    QTimer wake_;
};

}  // namespace corvane::bench
