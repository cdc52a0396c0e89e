/*
 * Support code for the VYR loopback fixture: a log of requests seen by handlers, guarded by a
 * mutex, gzip and brotli encoders for compressed-body tests, and LoopbackTest helpers. The helpers
 * register handlers on the site and registry servers and build client settings that point at them.
 * registry_settings and options tie the client to the fixture's signing key and test CA, so each
 * test reaches its servers on 127.0.0.1.
 */
#include "loopback.hpp"

#include <brotli/encode.h>
#include <zlib.h>

#include <stdexcept>

namespace velmoran::vyr::testing {

std::string RecordedRequest::header(const std::string& name) const {
  const auto found = headers.find(name);
  // A missing header gives an empty string, the same as an empty value; has_header tells the two
  // apart.
  return found == headers.end() ? std::string() : found->second;
}

void RequestLog::add(const httplib::Request& request) {
  const std::lock_guard lock(mutex_);
  // Copies the fields out, because the request object lives only during the handler call.
  requests_.push_back({request.method, request.path, request.headers, request.body});
}

std::vector<RecordedRequest> RequestLog::all() const {
  const std::lock_guard lock(mutex_);
  // Returns a copy taken under the lock, so callers can read it while handlers keep adding
  // entries.
  return requests_;
}

std::string gzip(std::string_view bytes) {
  z_stream stream{};
  // windowBits 15 + 16 selects the gzip wrapper rather than raw zlib, as Content-Encoding: gzip
  // needs.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // deflateBound gives an output size large enough for the single Z_FINISH call to complete.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // total_out is the actual compressed size, so the resize trims the over-allocation.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string brotli(std::string_view bytes) {
  // Allocates the worst case; the encoder then writes the size it used into `size`.
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                             bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("BrotliEncoderCompress");
  }
  out.resize(size);
  return out;
}

LoopbackTest::LoopbackTest() = default;

void LoopbackTest::serve_site(const std::string& path, int status, const std::string& body,
                              const std::string& content_type) {
  // Captures by value so the handler keeps its own copies after serve_site returns; `this` gives
  // it the site log.
  const auto handler = [this, status, body, content_type](const httplib::Request& request,
                                                          httplib::Response& response) {
    site_requests.add(request);
    response.status = status;
    response.body = body;
    // An empty content_type sends no Content-Type header at all, which the missing-header cases
    // rely on.
    if (!content_type.empty()) response.set_header("Content-Type", content_type);
  };
  site.server().Get(path, handler);
  // POST is registered too, so both methods get the same answer.
  site.server().Post(path, handler);
}

void LoopbackTest::serve_registry_file(const std::string& name, int status,
                                       const std::string& body) {
  registry.server().Get(
      "/registry/providers/" + name,
      [this, status, body](const httplib::Request& request, httplib::Response& response) {
        registry_requests.add(request);
        response.status = status;
        response.body = body;
        response.set_header("Content-Type", "application/octet-stream");
      });
}

void LoopbackTest::publish_record(const std::string& name, const std::string& record) {
  serve_registry_file(name + ".json", 200, record);
  // The .sig file signs the exact record bytes with the fixture's key under test_key_id, matching
  // what registry_settings gives the client.
  serve_registry_file(name + ".json.sig", 200, signing_key.sig_file(record, test_key_id));
}

RegistrySettings LoopbackTest::registry_settings() const {
  return RegistrySettings{
      .base = "https://127.0.0.1:" + std::to_string(registry.port()) + "/registry",
      .key_id = std::string(test_key_id),
      .public_key = signing_key.public_key_base64(),
      .operator_domain = "registry.test",
  };
}

VyrClientOptions LoopbackTest::options(int port) const {
  return VyrClientOptions{
      .port = static_cast<std::uint16_t>(port),
      .transport = {.extra_ca_file = pki.ca_file().string(), .resolve = {}},
  };
}

std::string LoopbackTest::registry_address(const std::string& file) const {
  return registry_settings().base + "/providers/" + file;
}

std::vector<std::string> messages(const Error& error) { return error.chain(); }

}  // namespace velmoran::vyr::testing
