/*
 * Serves the pages and downloads used by the callback tests from an httplib server bound to an
 * ephemeral loopback port. The constructor registers every route, binds, and starts listening on a
 * separate thread. The destructor stops the server and joins that thread. url() builds addresses
 * from the bound port.
 */
#include "test_web_server.hpp"

#include <stdexcept>

namespace velmoran::engine_test {
namespace {

constexpr const char* html = "text/html; charset=utf-8";

// Each element id is a target that the callback tests click.
const char* const front_page = R"HTML(<!doctype html><html><body>
<iframe src="/frame"></iframe>
<p><a id="next" href="/next">next</a></p>
<p><a id="popup" href="/popup" target="_blank">popup</a></p>
<p><button id="opener" onclick="window.open('/opened')">open</button></p>
<p><a id="file" href="/file.bin">file</a></p>
<p><a id="attribute" href="/plain.txt" download>attribute</a></p>
<p><a id="broken" href="/broken.bin">broken</a></p>
</body></html>)HTML";

// Fills download_size bytes with a repeating a to z pattern, so byte 27 holds 'b', and a saved
// file can be checked by its size.
std::string download_body() {
  std::string body(TestWebServer::download_size, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  return body;
}

}  // namespace

TestWebServer::TestWebServer() {
  server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(front_page, html);
  });
  // The path pointers refer to string literals, so the lambdas can keep them for the server's
  // lifetime.
  for (const char* path : {"/frame", "/next", "/popup", "/opened"}) {
    server_.Get(path, [path](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("<p>") + path + "</p>", html);
    });
  }
  server_.Get("/file.bin", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Disposition", "attachment; filename=\"report.bin\"");
    res.set_content(download_body(), "application/octet-stream");
  });
  server_.Get("/instrumented", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        "<!doctype html><html><head><link rel=\"stylesheet\" href=\"/styles.css\"></head>"
        "<body><p>instrumented</p><script>console.info('word', 42, null);"
        "console.warn({a:1});console.error('bad');console.debug(undefined);</script></body>"
        "</html>",
        html);
  });
  server_.Get("/styles.css", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("p { color: #818cf8; }", "text/css");
  });
  server_.Get("/plain.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("plain text", "text/plain");
  });
  // Promises more than it sends, then drops the connection.
  server_.Get("/broken.bin", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Disposition", "attachment; filename=\"broken.bin\"");
    // Declares download_size bytes but writes only 1024 at offset 0, and returns false for any
    // later offset, which ends the response short of its promised length.
    res.set_content_provider(download_size, "application/octet-stream",
                             [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset > 0) return false;
                               const std::string part(1024, 'x');
                               sink.write(part.data(), part.size());
                               return true;
                             });
  });
  // One request per connection, so stopping never waits for idle keep-alive connections.
  server_.set_keep_alive_max_count(1);
  // The port is bound before the thread starts, so url() is correct as soon as the constructor
  // returns. A value of 0 or less means binding failed.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind the test web server");
  // listen_after_bind blocks while serving, so it runs on its own thread.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

TestWebServer::~TestWebServer() {
  // stop makes the listening call return, which lets the join finish.
  server_.stop();
  thread_.join();
}

std::string TestWebServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace velmoran::engine_test
