#include "velmoran/test/test_pki.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace velmoran::test {
namespace {

// These deleters let unique_ptr free OpenSSL objects on every path, including when check throws
// midway.
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test PKI: ") + what + " failed");
}

Key new_key() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "EC key generation");
  return key;
}

void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Issuer and subject are set so extensions such as authorityKeyIdentifier can read the issuer's
  // key identifier.
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  check(extension != nullptr, "certificate extension");
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

Cert new_certificate(EVP_PKEY* key, const std::string& common_name, long serial) {
  Cert cert(X509_new());
  check(cert != nullptr, "X509_new");
  // Version value 2 means X.509 v3, which the extensions added later require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Backdated one hour so small clock differences do not make the certificate not yet valid; it
  // expires 24 hours ahead.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                             0);
  return cert;
}

void write_pem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "wb");
  check(file != nullptr, "opening a PEM file");
  // Writes the certificate when one is given, otherwise the key, unencrypted because no cipher is
  // passed.
  const bool ok = cert != nullptr
                      ? PEM_write_X509(file, cert) == 1
                      : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(file);
  check(ok, "writing a PEM file");
}

}  // namespace

struct TestPki::Authority {
  Key key;
  Cert cert;
  // Serial 1 belongs to the CA itself, so leaf certificates start at 2 and count up with each
  // issue.
  long next_serial = 2;
};

TestPki::TestPki(std::filesystem::path folder)
    : folder_(std::move(folder)),
      ca_file_(folder_ / "ca.pem"),
      authority_(std::make_unique<Authority>()) {
  authority_->key = new_key();
  authority_->cert = new_certificate(authority_->key.get(), "Velmoran Test CA", 1);
  X509* cert = authority_->cert.get();
  // Self-signed: the issuer name is copied from the subject name.
  X509_set_issuer_name(cert, X509_get_subject_name(cert));
  add_extension(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
  add_extension(cert, cert, NID_subject_key_identifier, "hash");
  check(X509_sign(cert, authority_->key.get(), EVP_sha256()) > 0, "signing the CA");
  write_pem(ca_file_, cert, nullptr);
  write_pem(folder_ / "ca-key.pem", nullptr, authority_->key.get());
}

TestPki::~TestPki() = default;

CertificateFiles TestPki::issue_server_certificate(std::string_view name,
                                                   const std::vector<std::string>& dns_names) {
  Key key = new_key();
  Cert cert = new_certificate(key.get(), std::string(name), authority_->next_serial++);
  X509* issuer = authority_->cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer));
  std::string alt_names = "IP:127.0.0.1,IP:::1,DNS:localhost";
  for (const std::string& dns_name : dns_names) alt_names += ",DNS:" + dns_name;
  add_extension(cert.get(), issuer, NID_subject_alt_name, alt_names);
  add_extension(cert.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
  add_extension(cert.get(), issuer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
  add_extension(cert.get(), issuer, NID_ext_key_usage, "serverAuth");
  add_extension(cert.get(), issuer, NID_subject_key_identifier, "hash");
  // keyid:always needs the issuer to carry a subject key identifier, which the constructor adds to
  // the CA; without it, check would throw here.
  add_extension(cert.get(), issuer, NID_authority_key_identifier, "keyid:always");
  check(X509_sign(cert.get(), authority_->key.get(), EVP_sha256()) > 0, "signing a certificate");

  // Files are named after `name`, so issuing the same name twice overwrites the earlier pair.
  CertificateFiles files{
      .certificate = folder_ / (std::string(name) + ".pem"),
      .private_key = folder_ / (std::string(name) + "-key.pem"),
  };
  write_pem(files.certificate, cert.get(), nullptr);
  write_pem(files.private_key, nullptr, key.get());
  return files;
}

}  // namespace velmoran::test
