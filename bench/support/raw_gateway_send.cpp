// The baseline of a send from a script, as a whole process: a program that
// only connects to the gateway on 127.0.0.1, logs in, types the MESS lines on
// a plain socket awaiting each reply, and quits.
//
//   raw_gateway_send PORT COUNT TEXT

#include <QCoreApplication>
#include <string>

#include "bench/support/raw_gateway_client.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 64;
    const int port = std::stoi(argv[1]);
    const int count = std::stoi(argv[2]);
    const std::string text = argv[3];
    corvane::bench::RawGatewayClient client(port);
    client.LogIn();
    for (int i = 0; i < count; ++i) {
        client.Exchange("MESS 0,V,1,44770010" + std::to_string(1000 + i) + ",\"" + text + "\",",
                        "250");
    }
    client.Send("QUIT");
    return 0;
}
