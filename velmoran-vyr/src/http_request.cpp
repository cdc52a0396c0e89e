/*
 * Wraps one libcurl easy handle together with everything it must outlive: the config, the parsed
 * extra trust anchors and the resolve list. All of these sit in a heap State, so their addresses
 * stay fixed when an HttpClient is moved. build does the one-time global init, reads the PEM
 * anchors and prepares the resolve list. send sets every per-request option on the handle,
 * performs the transfer, then clears the options that point into its locals. A response with no
 * status at all is an error, while a status followed by a broken body becomes body_error.
 */
#include "http_request.hpp"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fstream>
#include <sstream>

#include "velmoran/status_text.hpp"

namespace velmoran::vyr {
namespace {

// These deleters let unique_ptr free curl handles, header lists and certificates with each
// library's own free function.
struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct X509Deleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;
using Certificate = std::unique_ptr<X509, X509Deleter>;

bool curl_ready() {
  // curl_global_init is not safe to race with other threads' first use, so it
  // runs once, before the first handle of the process.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// Reads the whole file into memory, then takes certificates one after another until
// PEM_read_bio_X509 returns null. A file yielding none is an error.
Result<std::vector<Certificate>> read_certificates(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("cannot read trust anchors from " + path);
  std::ostringstream text;
  text << file.rdbuf();
  const std::string pem = text.str();

  std::unique_ptr<BIO, decltype(&BIO_free)> bio(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  std::vector<Certificate> certificates;
  while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    certificates.emplace_back(cert);
  }
  if (certificates.empty()) return fail("no PEM certificate in " + path);
  return certificates;
}

// When curl_slist_append returns null, the list built so far is kept rather than lost. An empty
// vector gives a null Slist, which send treats as having no resolve list.
Slist make_slist(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (grown == nullptr) break;
    list = grown;
  }
  return Slist(list);
}

// Returning the full size*count tells curl that every byte was taken. Returning less would make
// curl abort the transfer.
size_t append_body(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Adds the extra trust anchors after libcurl has loaded the system ones.
CURLcode add_trust_anchors(CURL*, void* ssl_ctx, void* user) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  // This is the State's trust_anchors vector, passed as CURLOPT_SSL_CTX_DATA, so it lives as long
  // as the client.
  for (const Certificate& cert : *static_cast<std::vector<Certificate>*>(user)) {
    X509_STORE_add_cert(store, cert.get());
  }
  return CURLE_OK;
}

// The result is curl's text for the code, followed by ": " and the error-buffer detail when that
// detail is non-empty.
std::string transport_reason(CURLcode code, const char* detail) {
  std::string reason = curl_easy_strerror(code);
  if (detail != nullptr && *detail != '\0') reason += ": " + std::string(detail);
  return reason;
}

}  // namespace

// Kept on the heap so that the resolve list and the anchors vector handed to curl keep their
// addresses across moves of HttpClient.
struct HttpClient::State {
  HttpClientConfig config;
  std::vector<Certificate> trust_anchors;
  CurlHandle handle;
  Slist resolve;
};

// An unreadable anchors file fails before any handle is created.
Result<HttpClient> HttpClient::build(HttpClientConfig config) {
  if (!curl_ready()) return fail("libcurl could not be initialised");
  auto state = std::make_unique<State>();
  if (config.transport.extra_ca_file) {
    auto certificates = read_certificates(*config.transport.extra_ca_file);
    if (!certificates) return std::unexpected(certificates.error());
    state->trust_anchors = std::move(*certificates);
  }
  state->handle.reset(curl_easy_init());
  if (!state->handle) return fail("libcurl gave no handle");
  state->resolve = make_slist(config.transport.resolve);
  // The config is moved in only after make_slist has read config.transport.resolve; moving it
  // first would read a moved-from vector.
  state->config = std::move(config);
  return HttpClient(std::move(state));
}

HttpClient::HttpClient(std::unique_ptr<State> state) : state_(std::move(state)) {}
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;
HttpClient::~HttpClient() = default;

Result<HttpResponse> HttpClient::send(const HttpRequest& request) const {
  CURL* curl = state_->handle.get();
  const HttpClientConfig& config = state_->config;
  HttpResponse response;
  // curl writes its error detail into this local buffer during perform, which is why the option is
  // cleared afterwards.
  char detail[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Stops curl from using signals for its timeouts, which matters when other threads are running.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, config.user_agent.c_str());
  // The limit covers the whole transfer, for example 10000 ms by default.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(config.timeout.count()));
  // curl decodes gzip and brotli itself, so response.body holds the decoded bytes.
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, br");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  if (state_->resolve) curl_easy_setopt(curl, CURLOPT_RESOLVE, state_->resolve.get());
  if (!state_->trust_anchors.empty()) {
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &add_trust_anchors);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &state_->trust_anchors);
  }

  // libcurl would add "Expect: 100-continue" to large bodies; requests stay as written.
  std::vector<std::string> header_lines = request.headers;
  header_lines.emplace_back("Expect:");
  const Slist headers = make_slist(header_lines);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

  if (request.method == HttpRequest::Method::post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl does not copy POSTFIELDS, so request.body must stay alive until perform returns, as it
    // does within this call.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  } else {
    // Resets the method, since this handle may have sent a POST before.
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }

  const CURLcode code = curl_easy_perform(curl);
  // The handle must not keep pointers into this call's locals.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
  // A status of 0 means no status line arrived. Even a transfer that reported CURLE_OK is then
  // treated as a receive error rather than returned as an empty response.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  if (response.status == 0) {
    return fail(transport_reason(code == CURLE_OK ? CURLE_RECV_ERROR : code, detail));
  }
  // For example, a timeout after the headers keeps status 200 and the partial body, and body_error
  // holds the reason.
  if (code != CURLE_OK) response.body_error = Error(transport_reason(code, detail));

  curl_header* content_type = nullptr;
  // Index 0 with request -1 selects the first Content-Type of the last request in the transfer.
  if (curl_easy_header(curl, "Content-Type", 0, CURLH_HEADER, -1, &content_type) == CURLHE_OK) {
    response.content_type = content_type->value;
  }
  return response;
}

Error http_status_error(long status) { return Error("HTTP status " + status_text(status)); }

}  // namespace velmoran::vyr
