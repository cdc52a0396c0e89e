/*
 * Runs a cpp-httplib SSL server on a background thread for tests. The constructor loads the
 * certificate and key, start() binds and launches the listening thread, and stop(), also called by
 * the destructor, shuts it down and joins.
 */
#include "velmoran/test/https_server.hpp"

#include <chrono>
#include <stdexcept>

namespace velmoran::test {

HttpsServer::HttpsServer(const CertificateFiles& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.certificate.c_str(),
                                                   certificate.private_key.c_str())) {
  if (!server_->is_valid()) throw std::runtime_error("HttpsServer: certificate not usable");
  // Short keep-alive so that stop() never waits long for an idle connection.
  server_->set_keep_alive_timeout(1);
}

HttpsServer::~HttpsServer() { stop(); }

int HttpsServer::start(const std::string& host) {
  port_ = server_->bind_to_any_port(host);
  if (port_ <= 0) throw std::runtime_error("HttpsServer: cannot bind " + host);
  // bind_to_any_port picks a free port before listening begins, so the port can be returned at
  // once.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void HttpsServer::stop() {
  // Returns at once if start() never ran or stop() already joined, which lets the destructor call
  // it again.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

}  // namespace velmoran::test
