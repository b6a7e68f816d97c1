#pragma once
// A private PostgreSQL cluster for one test: initdb into a temporary folder, a free loopback
// port, stopped and removed when the test ends. Runs the server as "nobody" when the tests run
// as root (PostgreSQL refuses to run as root).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/LoopbackSocket.h"
#include "support/TempFolder.h"

namespace hw::test {

class PgCluster {
  public:
    // The newest installed server's bin folder, or empty.
    static std::string Binaries() {
        std::string best;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            const std::string bin = e.path().string() + "/bin";
            if (std::filesystem::exists(bin + "/initdb") &&
                std::filesystem::exists(bin + "/pg_ctl") && bin > best)
                best = bin;
        }
        return best;
    }

    // False with `why` when the cluster could not start.
    bool Start(std::string& why) {
        bin_ = Binaries();
        if (bin_.empty()) {
            why = "PostgreSQL's server binaries (initdb, pg_ctl) are not installed";
            return false;
        }
        if (!temp_.ok()) {
            why = "no temporary folder";
            return false;
        }
        data_ = temp_.path() + "/data";
        std::filesystem::create_directories(data_);
        if (geteuid() == 0) {
            // The unprivileged server must reach and own its folder.
            chmod(temp_.path().c_str(), 0755);
            if (std::system(("chown nobody " + data_).c_str()) != 0) {
                why = "cannot hand the cluster folder to the user nobody";
                return false;
            }
            as_ = "setpriv --reuid=nobody --regid=nogroup --clear-groups -- ";
        }
        if (Run(bin_ + "/initdb -D " + data_ + " -U postgres --auth=trust -E UTF8 --no-sync") !=
            0) {
            why = "initdb failed (see " + data_ + ")";
            return false;
        }
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = FreePort();
            std::ofstream(data_ + "/postgresql.auto.conf", std::ios::app)
                << "listen_addresses = '127.0.0.1'\nport = " << port_
                << "\nunix_socket_directories = '" << data_
                << "'\nfsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
                   "max_connections = 40\nshared_buffers = 16MB\n";
            if (Run(bin_ + "/pg_ctl -D " + data_ + " -l " + data_ + "/server.log -w -t 60 start") ==
                0) {
                running_ = true;
                return true;
            }
        }
        why = "the PostgreSQL server did not start (see " + data_ + "/server.log)";
        return false;
    }

    ~PgCluster() {
        if (running_) Run(bin_ + "/pg_ctl -D " + data_ + " -m immediate -w stop");
    }

    std::string Url(const std::string& database = "postgres") const {
        return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
    }

  private:
    int Run(const std::string& command) const {
        return std::system((as_ + command + " >/dev/null 2>&1").c_str());
    }
    static int FreePort() { return LoopbackSocket().port(); }

    TempFolder temp_{"pg"};
    std::string bin_, data_, as_;
    int port_ = 0;
    bool running_ = false;
};

}  // namespace hw::test
