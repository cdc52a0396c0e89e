// A question answered by a loopback HTTPS site: VyrClient::query against a
// raw libcurl POST of the same bytes with the same trust setup (system
// anchors plus the test CA) and a fresh handle per request, as the client
// does. The client's cost is the difference.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <cstdio>

#include "velmoran/test/https_server.hpp"
#include "velmoran/test/temp_dir.hpp"
#include "velmoran/vyr/client.hpp"
#include "velmoran/vyr/wire_format.hpp"

namespace {

// A fixed answer body; both benchmarks get it back unchanged, so only request cost differs.
const std::string answer =
    R"({"type":"answer","id":"q1","intent":"hours","blocks":[{"kind":"text","text":"Nine to five."},)"
    R"({"kind":"link","label":"Hours","url":"https://acme.example/hours"}],"suggestions":["Where?"]})";

// Members are initialised in declaration order, and each initialiser uses the one before it: the
// folder for the PKI, then the PKI for the server certificate.
struct Site {
  velmoran::test::TempDir dir;
  velmoran::test::TestPki pki{dir.path()};
  velmoran::test::HttpsServer server{pki.issue_server_certificate("site")};
  int port = 0;
  X509* ca = nullptr;

  // The handler is registered before start(), and start() supplies the port. The CA is parsed into
  // an X509 here because the raw libcurl path adds it through OpenSSL rather than by file name.
  Site() {
    server.server().Post("/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(answer, "application/x-vyr+json");
    });
    port = server.start();
    FILE* file = std::fopen(pki.ca_file().c_str(), "r");
    ca = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
  }
  ~Site() { X509_free(ca); }
};

// A function-local static, built by whichever benchmark runs first, so both benchmarks query the
// same server and certificate; it is destroyed at program exit.
Site& site() {
  static Site shared;
  return shared;
}

// libcurl calls this with the OpenSSL context it has already set up. Adding the test CA to that
// context's store keeps the default anchors, and returning CURLE_OK lets the handshake go on.
CURLcode add_ca(CURL*, void* ssl_ctx, void* ca) {
  X509_STORE_add_cert(SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx)),
                      static_cast<X509*>(ca));
  return CURLE_OK;
}

// Returning size * count tells libcurl that every byte was taken; any other value would abort the
// transfer.
size_t keep(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

void query_with_vyr_client(benchmark::State& state) {
  const velmoran::vyr::VyrClient client(
      {}, {.port = static_cast<std::uint16_t>(site().port),
           .transport = {.extra_ca_file = site().pki.ca_file().string(), .resolve = {}}});
  for (auto _ : state) {
    auto result = client.query("127.0.0.1", velmoran::vyr::VyrQuery{.input = "When do you open?"});
    if (!result) state.SkipWithError(result.error().describe().c_str());
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(query_with_vyr_client)->Unit(benchmark::kMillisecond)->UseRealTime();

// The body is serialised once, outside the timed loop, while the handle and headers are built and
// freed inside it, matching a fresh handle per request.
void raw_libcurl_post(benchmark::State& state) {
  const std::string url = "https://127.0.0.1:" + std::to_string(site().port) + "/";
  const std::string body =
      *velmoran::vyr::write_query(velmoran::vyr::VyrQuery{.input = "When do you open?"});
  for (auto _ : state) {
    CURL* curl = curl_easy_init();
    std::string received;
    curl_slist* headers =
        curl_slist_append(nullptr, "Accept: application/x-vyr+json, application/json");
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // NOSIGNAL keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    // An explicit size means libcurl does not measure the body with strlen.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, br");
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &add_ca);
    // This pointer is handed to add_ca as its third argument.
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, site().ca);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    // A failure is recorded but the iteration goes on, so the headers and handle are still freed.
    if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("raw POST failed");
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    benchmark::DoNotOptimize(received);
  }
}
// Real time, because most of each request is spent waiting on the socket rather than using the
// CPU.
BENCHMARK(raw_libcurl_post)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
