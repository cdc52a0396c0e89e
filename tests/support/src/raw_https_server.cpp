#include "velmoran/test/raw_https_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace velmoran::test {
namespace {

// Throws if the certificate chain or the private key file cannot be loaded.
SSL_CTX* server_context(const CertificateFiles& certificate) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context == nullptr ||
      SSL_CTX_use_certificate_chain_file(context, certificate.certificate.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, certificate.private_key.c_str(), SSL_FILETYPE_PEM) !=
          1) {
    // SSL_CTX_free does nothing on null, so this also covers a failed SSL_CTX_new.
    SSL_CTX_free(context);
    throw std::runtime_error("RawHttpsServer: certificate not usable");
  }
  return context;
}

// Reads the request head and any body announced by Content-Length.
void read_request(SSL* ssl) {
  std::string request;
  char buffer[4096];
  std::size_t head_end = std::string::npos;
  // Reads until the blank line that ends the head arrives; a failed or closed read stops reading
  // early, and the caller still writes the response.
  while (head_end == std::string::npos) {
    const int got = SSL_read(ssl, buffer, sizeof buffer);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
    head_end = request.find("\r\n\r\n");
  }
  std::size_t body_length = 0;
  for (const char* name : {"Content-Length: ", "content-length: "}) {
    const auto at = request.find(name);
    // 16 is the length of the header name with its ": ", so substr starts at the number. Only
    // these two spellings count, and only when they appear inside the head.
    if (at != std::string::npos && at < head_end) body_length = std::stoul(request.substr(at + 16));
  }
  // Waits for the whole body so the reply is not sent while the client is still sending. For
  // example, a head ending at offset 120 with Content-Length 50 reads until 174 bytes (120 + 4 +
  // 50).
  while (request.size() < head_end + 4 + body_length) {
    const int got = SSL_read(ssl, buffer, sizeof buffer);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

RawHttpsServer::RawHttpsServer(const CertificateFiles& certificate, std::string response)
    : response_(std::move(response)), context_(server_context(certificate)) {
  // The zeroed address leaves port 0, so the kernel picks one and getsockname reveals it.
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 ||
      ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener_ >= 0) ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
    throw std::runtime_error("RawHttpsServer: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawHttpsServer::~RawHttpsServer() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

void RawHttpsServer::serve() {
  while (!stopping_) {
    pollfd ready{.fd = listener_, .events = POLLIN, .revents = 0};
    // The 20 ms timeout makes the loop recheck stopping_ regularly.
    if (::poll(&ready, 1, 20) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, connection);
    // A failed handshake skips the reply, but the connection is still freed and closed.
    if (SSL_accept(ssl) == 1) {
      read_request(ssl);
      SSL_write(ssl, response_.data(), static_cast<int>(response_.size()));
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ::close(connection);
  }
}

}  // namespace velmoran::test
