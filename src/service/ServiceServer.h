#pragma once
// The game service on HTTP (or HTTPS when a certificate and key are set), answering on its own
// threads until Stop().
#include <memory>
#include <string>
#include <thread>

#include "service/GameService.h"

namespace httplib {
class Server;
}

namespace hw::service {

class ServiceServer {
  public:
    ServiceServer(GameService& service, const ServiceSettings& settings);
    ~ServiceServer();
    // Binds the listen address (port 0 takes a free one) and starts answering.
    bool Start(std::string& error);
    int port() const { return port_; }
    // Answers on this thread until Stop() from another thread (or a signal handler's thread).
    void Run();
    // Answers on a thread of its own (tests, benchmarks).
    void RunInBackground();
    void Stop();

  private:
    void Route();
    GameService& service_;
    ServiceSettings settings_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool bound_ = false;
};

}  // namespace hw::service
