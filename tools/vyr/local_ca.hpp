#pragma once
// A local certificate authority for serving sites over HTTPS on this machine: made once per
// certificate folder and reused, so a browser told to trust it keeps trusting it.
#include <filesystem>
#include <string>
#include <vector>

#include "velmoran/error.hpp"

namespace velmoran::vyr::cli {

struct ServerCertificate {
  std::filesystem::path ca_file;      // the CA certificate to trust (PEM)
  std::filesystem::path certificate;  // the server certificate (PEM)
  std::filesystem::path private_key;  // its key (PEM, readable by the owner only)
};

// Loads folder/ca.pem and folder/ca-key.pem, or creates them, and issues a fresh server
// certificate for 127.0.0.1, ::1 and the given DNS names.
Result<ServerCertificate> prepare_server_certificate(const std::filesystem::path& folder,
                                                     const std::vector<std::string>& dns_names);

}  // namespace velmoran::vyr::cli
