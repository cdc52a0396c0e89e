#pragma once
// A small blocking HTTPS client over libcurl. One HttpClient is one easy
// handle (and so one connection pool); it is used from one thread at a time
// and dropped after the operation that built it.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velmoran/error.hpp"
#include "velmoran/vyr/transport.hpp"

namespace velmoran::vyr {

struct HttpClientConfig {
  std::string user_agent;
  // Covers the whole request: connecting, sending, receiving the complete body.
  std::chrono::milliseconds timeout{10000};
  TransportOptions transport;
};

struct HttpRequest {
  enum class Method { get, post };
  Method method = Method::get;
  std::string url{};
  std::string body{};  // sent only with POST
  // Extra header lines; "Name:" with nothing after the colon removes a default header.
  std::vector<std::string> headers{};
};

struct HttpResponse {
  long status = 0;
  // The first Content-Type header as received, when there is one.
  std::optional<std::string> content_type;
  std::string body;
  // Set when the status arrived but the body could not be read completely.
  std::optional<Error> body_error;
};

class HttpClient {
 public:
  // Fails when libcurl cannot give a handle or the extra trust anchors cannot be read.
  static Result<HttpClient> build(HttpClientConfig config);

  HttpClient(HttpClient&&) noexcept;
  HttpClient& operator=(HttpClient&&) noexcept;
  ~HttpClient();

  // The response once its status has arrived; an error (the transport's
  // reason) when no response arrived at all.
  Result<HttpResponse> send(const HttpRequest& request) const;

 private:
  struct State;
  explicit HttpClient(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The error for a status outside 200..299, as a cause: "HTTP status 404 Not Found".
Error http_status_error(long status);

}  // namespace velmoran::vyr
