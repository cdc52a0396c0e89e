#pragma once
// A certificate authority made at test time, and server certificates it
// signs, written as PEM files. Clients trust the CA through ca_file() (for
// libcurl: CURLOPT_CAINFO, or the VYR client's extra trust anchors).
//
//   velmoran::test::TempDir dir;
//   velmoran::test::TestPki pki(dir.path());
//   auto cert = pki.issue_server_certificate("site", {"acme.vyr.test"});
//   velmoran::test::HttpsServer server(cert);
//
// Failures of OpenSSL throw std::runtime_error (test setup only).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmoran::test {

struct CertificateFiles {
  std::filesystem::path certificate;  // PEM certificate
  std::filesystem::path private_key;  // PEM private key (unencrypted)
};

class TestPki {
 public:
  // Creates the CA (EC P-256, valid one day) as folder/ca.pem and folder/ca-key.pem.
  explicit TestPki(std::filesystem::path folder);
  ~TestPki();
  TestPki(const TestPki&) = delete;
  TestPki& operator=(const TestPki&) = delete;

  const std::filesystem::path& ca_file() const { return ca_file_; }

  // A server certificate named `name` (folder/name.pem, folder/name-key.pem)
  // valid for 127.0.0.1, ::1, localhost and every name of `dns_names`.
  CertificateFiles issue_server_certificate(std::string_view name,
                                            const std::vector<std::string>& dns_names = {});

 private:
  struct Authority;
  std::filesystem::path folder_;
  std::filesystem::path ca_file_;
  std::unique_ptr<Authority> authority_;
};

}  // namespace velmoran::test
