// hearthwall-service: the game service the game's online features talk to.
//   hearthwall-service [--listen HOST:PORT] [--database sqlite:FILE|postgresql://…]
//                      [--token T] [--settings FILE]
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "service/GameService.h"
#include "service/ServiceServer.h"

namespace {
// Lets the waiting thread reach the server, which is a local of main. It is set only while main is
// serving.
hw::service::ServiceServer* running = nullptr;
sigset_t stopSignals;
}  // namespace

// Exits with 0 after help or a normal stop, 2 for a bad command line, and 1 when the server cannot
// start or an exception reaches the handler below.
int main(int argc, char** argv) {
    using namespace hw::service;
    ServiceSettings settings;
    std::string error;
    if (!ParseCommandLine(argc, argv, settings, error)) {
        const bool help = error == "help";
        std::fprintf(help ? stdout : stderr,
                     "%s%susage: hearthwall-service [--listen HOST:PORT] "
                     "[--database sqlite:FILE|postgresql://...] [--token T] [--settings FILE]\n",
                     help ? "" : "hearthwall-service: ", help ? "" : (error + "\n").c_str());
        return help ? 0 : 2;
    }
    // Signals are taken by one thread below, so the answering threads never see them.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it must be set before the service and server are created.
    // Blocking is also what sigwait requires: a signal that arrives early stays pending until the
    // waiter takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        const std::string database = settings.database;
        GameService service(settings, [database] { return OpenStore(database); });
        // Declared after the service it uses, so it is destroyed first.
        ServiceServer server(service, settings);
        if (!server.Start(error)) {
            std::fprintf(stderr, "hearthwall-service: %s\n", error.c_str());
            return 1;
        }
        if (!settings.ListensOnLoopback() && settings.tlsCert.empty())
            std::fprintf(stderr,
                         "hearthwall-service: warning: listening beyond this machine without TLS; "
                         "put it behind an HTTPS proxy or set tlsCert and tlsKey\n");
        std::fprintf(stderr,
                     "hearthwall-service: listening on %s (port %d), %s database, strict %s\n",
                     settings.listen.c_str(), server.port(),
                     settings.database.rfind("postgres", 0) == 0 ? "postgresql" : "sqlite",
                     settings.Strict() ? "on" : "off");
        running = &server;
        std::thread waiter([] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            if (running) running->Stop();
        });
        server.Run();
        running = nullptr;
        // Run may also end on its own (the socket failed): wake the waiter either way.
        kill(getpid(), SIGTERM);
        // If a real signal already woke the waiter, the extra SIGTERM stays blocked and pending
        // and does not kill the process. The join must come before the thread object is destroyed,
        // since destroying a joinable thread terminates the program.
        waiter.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hearthwall-service: %s\n", e.what());
        return 1;
    }
    return 0;
}
