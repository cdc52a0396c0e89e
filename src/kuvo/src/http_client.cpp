/*
 * Performs blocking HTTP requests with libcurl, one Request object per call. The constructor sets
 * the address, time-out, error buffer, body sink, host overrides and optional extra trust anchors.
 * The public functions then add a body or a header and call perform, which installs the header
 * list and returns the status and body, or curl's error text. The CURL handle and both string
 * lists are owned by unique_ptrs and are freed when the Request goes out of scope.
 */
#include "http_client.hpp"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>

#include "form_encoding.hpp"

namespace velmoran::kuvo {
namespace {

void init_curl_once() {
  // A function-local static, so curl_global_init runs once, on first use, and C++ makes that first
  // initialisation thread-safe; its result is never checked again.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlDeleter>;

// curl may call this several times per response; each call appends size*count bytes. Returning the
// full count tells curl every byte was taken, and any other number would abort the transfer.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// Adds the extra trust anchors to the ones the TLS library already trusts.
CURLcode add_trust_anchors(CURL*, void* ssl_context, void* ca_file) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_context));
  // X509_STORE_load_file returns 1 on success; returning CURLE_SSL_CACERT_BADFILE makes the whole
  // request fail.
  if (X509_STORE_load_file(store, static_cast<const std::string*>(ca_file)->c_str()) != 1) {
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

void append(CurlList& list, const std::string& line) {
  // curl_slist_append returns the list head, or null on failure with the old list left intact, so
  // ownership moves only when an append succeeds. Releasing before reset keeps the old head from
  // being freed while it is still part of the grown list.
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown) {
    (void)list.release();
    list.reset(grown);
  }
}

class Request {
 public:
  // options_ is a reference, and add_trust_anchors receives a pointer into options_.extra_ca_file,
  // so the options must outlive perform.
  Request(const HttpOptions& options, const std::string& url)
      : options_(options), curl_(curl_easy_init()) {
    if (!curl_) return;
    CURL* curl = curl_.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps curl from using signals for its time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response_.body);
    for (const HostOverride& host : options.host_overrides) {
      append(resolve_, host.host + ":" + std::to_string(host.port) + ":" + host.address);
    }
    if (resolve_) curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve_.get());
    if (!options.extra_ca_file.empty()) {
      curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, add_trust_anchors);
      curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &options_.extra_ca_file);
    }
  }

  CURL* curl() const { return curl_.get(); }
  void add_header(const std::string& line) { append(headers_, line); }

  Result<HttpResponse> perform() {
    if (!curl_) return fail("build http client");
    // Installed here rather than in the constructor because the callers add headers after
    // construction.
    if (headers_) curl_easy_setopt(curl_.get(), CURLOPT_HTTPHEADER, headers_.get());
    const CURLcode code = curl_easy_perform(curl_.get());
    if (code != CURLE_OK) {
      std::string description = curl_easy_strerror(code);
      // curl's detailed message, when it wrote one, follows the generic code text in parentheses.
      if (error_[0] != '\0') description += std::string(" (") + error_ + ")";
      return fail(description);
    }
    // status keeps its default of 0 if curl cannot report a code.
    curl_easy_getinfo(curl_.get(), CURLINFO_RESPONSE_CODE, &response_.status);
    return std::move(response_);
  }

 private:
  const HttpOptions& options_;
  CurlHandle curl_;
  CurlList headers_;
  CurlList resolve_;
  HttpResponse response_;
  char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace

Result<HttpResponse> http_post_form(const HttpOptions& options, const std::string& url,
                                    const FormFields& fields) {
  init_curl_once();
  Request request(options, url);
  // CURLOPT_POSTFIELDS does not copy the data, so body must stay alive until perform returns,
  // which it does because it lives in this scope.
  const std::string body = form_encode(fields);
  // When curl_easy_init failed there is nothing to configure, and perform reports "build http
  // client".
  if (request.curl()) {
    curl_easy_setopt(request.curl(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(request.curl(), CURLOPT_POSTFIELDS, body.c_str());
  }
  request.add_header("Content-Type: application/x-www-form-urlencoded");
  return request.perform();
}

Result<HttpResponse> http_get_bearer(const HttpOptions& options, const std::string& url,
                                     const std::string& bearer_token) {
  init_curl_once();
  Request request(options, url);
  request.add_header("Authorization: Bearer " + bearer_token);
  return request.perform();
}

}  // namespace velmoran::kuvo
