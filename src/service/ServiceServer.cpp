#include "service/ServiceServer.h"

#include <httplib.h>

namespace hw::service {

ServiceServer::ServiceServer(GameService& service, const ServiceSettings& settings)
    : service_(service), settings_(settings) {}

ServiceServer::~ServiceServer() {
    Stop();
}

void ServiceServer::Route() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        ServiceRequest r;
        r.method = req.method;
        r.path = req.path;
        r.remote = req.remote_addr;
        r.authorization = req.get_header_value("Authorization");
        // httplib has read the form body (or the query) into params.
        for (const auto& [k, v] : req.params) r.fields.emplace_back(k, v);
        ServiceAnswer a = service_.Handle(r);
        res.status = a.status;
        if (!a.session.empty()) res.set_header(kSessionHeader, a.session);
        res.set_header("Cache-Control", "no-store");
        res.set_content(a.body, a.contentType.c_str());
    };
    server_->Post(R"(/[a-z]+\.(php|gif))", handle);
    server_->Get("/counter.gif", handle);
}

bool ServiceServer::Start(std::string& error) {
    std::string host;
    int port = 0;
    if (!settings_.SplitListen(host, port)) {
        error = "the listen address must be HOST:PORT";
        return false;
    }
    if (!settings_.tlsCert.empty() || !settings_.tlsKey.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(settings_.tlsCert.c_str(),
                                                        settings_.tlsKey.c_str());
        if (!tls->is_valid()) {
            error = "the TLS certificate or key does not read";
            return false;
        }
        server_ = std::move(tls);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    const int threads = settings_.threads;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Form encoding may triple a save's size; anything beyond that is refused unread.
    server_->set_payload_max_length(settings_.maxSaveBytes * 3 + 64 * 1024);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    // An idle kept-alive connection holds one of the answering threads.
    server_->set_keep_alive_timeout(2);
    // Small answers go out at once instead of waiting for the next packet's acknowledgement.
    server_->set_tcp_nodelay(true);
    Route();
    if (port == 0)
        port_ = server_->bind_to_any_port(host.c_str());
    else
        port_ = server_->bind_to_port(host.c_str(), port) ? port : -1;
    if (port_ <= 0) {
        error = "cannot listen on " + settings_.listen;
        return false;
    }
    bound_ = true;
    return true;
}

void ServiceServer::Run() {
    if (bound_) server_->listen_after_bind();
}

void ServiceServer::RunInBackground() {
    thread_ = std::thread([this] { Run(); });
    // Stop() before the loop has started would be missed; wait until it runs.
    while (!server_->is_running()) std::this_thread::yield();
}

void ServiceServer::Stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace hw::service
