/*
 * A minimal client used as a benchmark baseline for the gateway simulator: it opens a plain socket
 * to the local host and sends each command line as typed. It then blocks on Qt events until a
 * whole reply line arrives. Reply is the only place that waits, and Exchange and LogIn build on
 * Send plus Reply. The constructor already consumes the greeting, so every later Reply answers the
 * caller's own line.
 */
#include "bench/support/raw_gateway_client.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace corvane::bench {

RawGatewayClient::RawGatewayClient(int port) {
    // Started before connecting, so that even the wait for the greeting wakes every 500 ms to
    // check the deadline.
    wake_.start(500);
    socket_.connectToHost(QHostAddress::LocalHost, quint16(port));
    // Checks that the reply starts with the greeting's code.
    Require(Reply().rfind("220", 0) == 0, "no greeting");
}

RawGatewayClient::~RawGatewayClient() {
    // Pushes out anything still buffered, such as a final QUIT, before abort drops the connection
    // without a graceful close.
    socket_.flush();
    socket_.abort();
}

std::string RawGatewayClient::Reply() {
    while (!socket_.canReadLine()) {
        // watch_ is not restarted between replies, so the minute is checked against watch_ as it
        // stood when it was made, not per reply.
        Require(watch_.ElapsedMs() < 60'000, "the simulator stopped answering");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // readLine keeps the line break, so callers test only the start of the reply.
    return socket_.readLine().toStdString();
}

void RawGatewayClient::Send(const std::string& line) {
    // Nothing is awaited here; the bytes leave once the event loop runs in the next Reply or at
    // flush.
    socket_.write((line + "\r\n").c_str());
}

void RawGatewayClient::Exchange(const std::string& line, const std::string& code) {
    Send(line);
    Require(Reply().rfind(code, 0) == 0, "the simulator did not answer " + line);
}

void RawGatewayClient::LogIn() {
    Exchange("user ann", "221");
    Exchange("pass s3cret", "222");
}

}  // namespace corvane::bench
