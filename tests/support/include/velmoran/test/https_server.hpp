#pragma once
// An HTTPS server (cpp-httplib + OpenSSL) on 127.0.0.1 with an ephemeral
// port, served from its own thread. Register handlers on server() before
// start(); stop() (or the destructor) shuts it down and joins the thread.
//
//   HttpsServer site(pki.issue_server_certificate("site"));
//   site.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content("{}", "application/json");
//   });
//   const int port = site.start();
//
// Handlers run on the server's worker threads: guard anything they share
// with the test body.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "velmoran/test/test_pki.hpp"

namespace velmoran::test {

class HttpsServer {
 public:
  explicit HttpsServer(const CertificateFiles& certificate);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  httplib::SSLServer& server() { return *server_; }

  // Binds `host` (127.0.0.1 unless a test needs ::1) on a free port, starts
  // serving and returns the port once connections are accepted. Throws
  // std::runtime_error when it cannot bind.
  int start(const std::string& host = "127.0.0.1");
  void stop();
  int port() const { return port_; }

 private:
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace velmoran::test
