/*
 * Shared helpers for the gateway tests: a wait on events with a deadline, delayed and repeated
 * actions bound to a Later object, a two-account simulator setup, a clock swapped for a scope, and
 * a simulator and a channel joined over loopback.
 */
#include "tests/support/gateway_fixture.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

#include "app/program_state.h"

namespace corvane::test {

bool RunUntil(const std::function<bool()>& done, int timeout_ms) {
    // Blocks on events rather than polling, so the tests run at the speed of the
    // loopback; the timer only ends the last wait on time.
    QElapsedTimer elapsed;
    elapsed.start();
    // The deadline firing is itself an event, so WaitForMoreEvents wakes in time even when nothing
    // else happens.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(timeout_ms);
    while (!done()) {
        // done() is checked first, so a condition already met returns true even with timeout_ms
        // zero.
        if (elapsed.elapsed() >= timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Runs deleteLater deletions, which processEvents alone does not, before done() is checked
        // again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void Later::Run(std::function<void()> action, int after_ms) {
    // With this as context, the action is dropped if the Later object is destroyed first.
    QTimer::singleShot(after_ms, this, std::move(action));
}

void Later::Repeat(std::function<void()> action, int every_ms) {
    // The timer is a child of this, so it fires every every_ms until the Later object is
    // destroyed.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, std::move(action));
    timer->start(every_ms);
}

gateway::GatewayConfig TestGatewayConfig() {
    gateway::GatewayConfig config;
    gateway::Account ann;
    ann.login = "ann";
    ann.password = "s3cret";
    gateway::Account kiosk;
    kiosk.login = "kiosk";
    kiosk.password_wanted = false;
    config.accounts = {ann, kiosk};
    return config;
}

// SetClock returns the clock it replaced, and the destructor puts that one back.
ManualClockScope::ManualClockScope() : previous_(SetClock(&clock)) {}

ManualClockScope::~ManualClockScope() {
    SetClock(previous_);
}

GatewayAndChannel::GatewayAndChannel(gateway::GatewayConfig config)
    : server(std::move(config)), channel(LoginFrom(settings, environment)) {
    // What the simulator prints stays out of the test log.
    server.SetOutput([](const std::string&) {}, [](const std::string&) {});
    EXPECT_TRUE(server.Listen()) << server.ErrorText();
    settings.ServerIPAddress = "127.0.0.1";
    settings.ServerIPPort = server.Port();
    settings.ServerLoginName = "ann";
    settings.ServerPassword = "s3cret";
    // The port is known only once Listen has run, so the channel is pointed at it here.
    channel.SetTarget({SocketTarget::Kind::Address, "127.0.0.1", server.Port()});
}

void GatewayAndChannel::Connect() {
    ASSERT_TRUE(test::ShownOpen(channel.ConnectServer()));
    ASSERT_TRUE(channel.IsConnected());
    // IsConnected is the client side; this also waits until the simulator counts the connection.
    ASSERT_TRUE(RunUntil([this] { return server.OpenConnections() == 1; }));
}

int UnusedLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 1;
    const int port = probe.serverPort();
    // Closing gives back the port the system chose for port 0, so the caller can bind it.
    probe.close();
    return port;
}

}  // namespace corvane::test
