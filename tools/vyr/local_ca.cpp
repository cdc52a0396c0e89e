/*
 * Issues TLS certificates for a local server from a certificate authority kept in a folder.
 * prepare_server_certificate loads ca.pem and ca-key.pem through load_authority, or makes them
 * with create_authority when ca.pem is absent. It then makes a fresh P-256 key and a 90-day server
 * certificate signed by that CA, and writes server-key.pem and server.pem beside it. Both
 * certificates are built the same way: new_key, new_certificate for the common fields,
 * add_extension once per X.509v3 extension, then signing with SHA-256 and write_pem. OpenSSL
 * objects are owned by the unique_ptr aliases below, so every early failure return frees them.
 */
#include "local_ca.hpp"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <system_error>

namespace velmoran::vyr::cli {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct FileClose {
  void operator()(FILE* file) const { std::fclose(file); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;
using File = std::unique_ptr<FILE, FileClose>;

// Seconds in a day, the unit in which X509_gmtime_adj takes its offsets.
constexpr long kDay = 24L * 3600L;

Result<Key> new_key() {
  Key key(EVP_EC_gen("P-256"));
  if (!key) return fail("generating a P-256 key");
  return key;
}

bool set_random_serial(X509* cert) {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
  bytes[0] &= 0x7f;  // a positive serial number
  BIGNUM* number = BN_bin2bn(bytes, sizeof bytes, nullptr);
  if (number == nullptr) return false;
  // The bytes are read as an unsigned big-endian number, and clearing the top bit keeps its DER
  // encoding within 16 octets. The temporary BIGNUM is freed whether or not the copy succeeded.
  const bool ok = BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert)) != nullptr;
  BN_free(number);
  return ok;
}

Result<Cert> new_certificate(EVP_PKEY* key, const std::string& common_name, long valid_days) {
  Cert cert(X509_new());
  // Version value 2 means X.509 version 3, which extensions require.
  if (!cert || X509_set_version(cert.get(), 2) != 1 || !set_random_serial(cert.get())) {
    return fail("creating a certificate");
  }
  // notBefore is set one day back, so a client whose clock runs somewhat behind still accepts a
  // certificate made just now. notAfter is valid_days from now: 90 days is 7,776,000 seconds.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kDay);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), valid_days * kDay);
  // The public key is set before any extension is added, because the "hash" subject key identifier
  // is computed from it. The callers set the issuer name.
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                             0);
  return cert;
}

Result<void> add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Passing the issuer and the subject lets "hash" and "keyid:always" be computed from these
  // certificates. For the CA, both are the same certificate.
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (extension == nullptr) return fail("adding the certificate extension " + value);
  const bool ok = X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  if (!ok) return fail("adding the certificate extension " + value);
  return {};
}

// Writes a PEM file readable by its owner only (it may hold a private key).
Result<void> write_pem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return fail("writing " + path.string(), Error(std::generic_category().message(errno)));
  File file(::fdopen(fd, "wb"));
  if (!file) {
    ::close(fd);
    return fail("writing " + path.string());
  }
  // Only one of cert and key is given: a non-null cert writes the certificate, otherwise the
  // private key is written unencrypted, since no cipher is passed.
  const bool ok = cert != nullptr ? PEM_write_X509(file.get(), cert) == 1
                                  : PEM_write_PrivateKey(file.get(), key, nullptr, nullptr, 0,
                                                         nullptr, nullptr) == 1;
  // Flushing here reports a write error as a failure, so it is not lost when File closes the
  // stream.
  if (!ok || std::fflush(file.get()) != 0) return fail("writing " + path.string());
  return {};
}

struct Authority {
  Key key;
  Cert cert;
};

Result<Authority> load_authority(const std::filesystem::path& cert_path,
                                 const std::filesystem::path& key_path) {
  File cert_file(std::fopen(cert_path.c_str(), "rb"));
  File key_file(std::fopen(key_path.c_str(), "rb"));
  if (!cert_file || !key_file)
    return fail("reading the local CA in " + cert_path.parent_path().string());
  Authority authority{Key(PEM_read_PrivateKey(key_file.get(), nullptr, nullptr, nullptr)),
                      Cert(PEM_read_X509(cert_file.get(), nullptr, nullptr, nullptr))};
  // X509_check_private_key refuses a key that does not belong to the certificate, because
  // signatures made with it would not verify against ca.pem.
  if (!authority.key || !authority.cert ||
      X509_check_private_key(authority.cert.get(), authority.key.get()) != 1) {
    return fail("the local CA in " + cert_path.parent_path().string() +
                " is unreadable; remove ca.pem and ca-key.pem to make a new one");
  }
  // X509_cmp_current_time gives -1 when notAfter is earlier than now and 0 when it cannot compare,
  // and both count as expired.
  if (X509_cmp_current_time(X509_get0_notAfter(authority.cert.get())) <= 0) {
    return fail("the local CA in " + cert_path.parent_path().string() +
                " has expired; remove ca.pem and ca-key.pem to make a new one");
  }
  return authority;
}

Result<Authority> create_authority(const std::filesystem::path& cert_path,
                                   const std::filesystem::path& key_path) {
  auto key = new_key();
  if (!key) return std::unexpected(key.error());
  auto cert = new_certificate(key->get(), "vyr serve local CA", 2 * 365);
  if (!cert) return std::unexpected(cert.error());
  X509* raw = cert->get();
  X509_set_issuer_name(raw, X509_get_subject_name(raw));
  // CA:TRUE with pathlen:0 lets the CA sign server certificates but not further CAs.
  for (const auto& [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                                   std::pair{NID_key_usage, "critical,keyCertSign,cRLSign"},
                                   std::pair{NID_subject_key_identifier, "hash"}}) {
    if (auto added = add_extension(raw, raw, nid, value); !added)
      return std::unexpected(added.error());
  }
  if (X509_sign(raw, key->get(), EVP_sha256()) <= 0) return fail("signing the local CA");
  // The key is written before ca.pem because the choice between loading and creating depends on
  // whether ca.pem exists. If the key write fails, no ca.pem is left, and the next run makes a new
  // CA.
  if (auto written = write_pem(key_path, nullptr, key->get()); !written)
    return std::unexpected(written.error());
  if (auto written = write_pem(cert_path, raw, nullptr); !written)
    return std::unexpected(written.error());
  return Authority{std::move(*key), std::move(*cert)};
}

}  // namespace

Result<ServerCertificate> prepare_server_certificate(const std::filesystem::path& folder,
                                                     const std::vector<std::string>& dns_names) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail("creating " + folder.string(), Error(error.message()));
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);

  ServerCertificate files{folder / "ca.pem", folder / "server.pem", folder / "server-key.pem"};
  const auto ca_key = folder / "ca-key.pem";
  // An existing ca.pem must load and be valid. Otherwise a new CA is created, and a browser has to
  // be told to trust it again.
  auto authority = std::filesystem::exists(files.ca_file, error)
                       ? load_authority(files.ca_file, ca_key)
                       : create_authority(files.ca_file, ca_key);
  if (!authority) return std::unexpected(authority.error());

  // The server gets a new key and certificate on every call, while the CA is reused.
  auto key = new_key();
  if (!key) return std::unexpected(key.error());
  auto cert = new_certificate(key->get(), "vyr serve", 90);
  if (!cert) return std::unexpected(cert.error());
  X509* issuer = authority->cert.get();
  X509_set_issuer_name(cert->get(), X509_get_subject_name(issuer));
  std::string names = "IP:127.0.0.1,IP:::1";
  for (const std::string& name : dns_names) names += ",DNS:" + name;
  // keyid:always takes the CA's key identifier, so clients can pick out the issuing certificate.
  for (const auto& [nid, value] : {std::pair<int, std::string>{NID_subject_alt_name, names},
                                   {NID_basic_constraints, "critical,CA:FALSE"},
                                   {NID_key_usage, "critical,digitalSignature"},
                                   {NID_ext_key_usage, "serverAuth"},
                                   {NID_subject_key_identifier, "hash"},
                                   {NID_authority_key_identifier, "keyid:always"}}) {
    if (auto added = add_extension(cert->get(), issuer, nid, value); !added)
      return std::unexpected(added.error());
  }
  if (X509_sign(cert->get(), authority->key.get(), EVP_sha256()) <= 0)
    return fail("signing the server certificate");
  if (auto written = write_pem(files.private_key, nullptr, key->get()); !written)
    return std::unexpected(written.error());
  if (auto written = write_pem(files.certificate, cert->get(), nullptr); !written)
    return std::unexpected(written.error());
  return files;
}

}  // namespace velmoran::vyr::cli
