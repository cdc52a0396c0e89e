// vyr serve DIR [--port N] [--cert-dir DIR] [--name HOST]: serves a site folder (see
// site_folder.hpp for its layout) over HTTPS on the loopback interface, for people writing
// sites. The certificate comes from a local CA whose file is printed, so it can be trusted.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "command.hpp"
#include "local_ca.hpp"
#include "site_folder.hpp"
#include "site_server.hpp"
#include "velmoran/vyr/wire_format.hpp"

namespace velmoran::vyr::cli {
namespace {

constexpr std::array<std::string_view, 2> options = {"--cert-dir", "--name"};
// Used when --port is absent. Because it is below 1024, binding it usually needs root, as
// run_serve's error message explains.
constexpr std::uint16_t default_port = 710;

// Accepts only a whole decimal number from 1 to 65535: "70000" is out of range for uint16_t, "80x"
// leaves characters over, "0" fails the last check, and signs or spaces are refused.
std::optional<std::uint16_t> parse_port(const std::string& text) {
  std::uint16_t port = 0;
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, port);
  if (status != std::errc() || stop != end || port == 0) return std::nullopt;
  return port;
}

// mkdtemp fills in the XXXXXX in place, so pattern ends up naming the new folder. A fresh folder
// means a fresh local CA on every run, while --cert-dir keeps one across runs.
Result<std::filesystem::path> make_temp_folder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      (tmp != nullptr && *tmp != '\0' ? std::string(tmp) : "/tmp") + "/vyr-serve-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    return fail("creating a folder for the certificates in " + pattern);
  return std::filesystem::path(pattern);
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return std::move(text).str();
}

// Reads every document of the folder the way the browser will and reports those it would
// reject; serving goes on regardless, since authors fix files while the server runs.
void check_documents(const std::filesystem::path& root, std::ostream& err) {
  std::error_code error;
  // A directory error ends the walk quietly, because these checks only warn.
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const auto& path = it->path();
    // vyr.json is read as discovery at any depth, since nested folders are sites too. Any .json
    // file inside a folder named answers is read as an answer.
    if (!it->is_regular_file() || path.extension() != ".json") continue;
    const auto relative = path.lexically_relative(root).string();
    const std::string text = read_text(path);
    if (path.filename() == "vyr.json") {
      if (auto read = read_metadata(text); !read) {
        err << "warning: " << relative
            << " is not a valid discovery document: " << read.error().describe() << '\n';
      }
    } else if (path.parent_path().filename() == "answers") {
      if (auto read = read_response(text); !read) {
        err << "warning: " << relative << " is not a valid answer: " << read.error().describe()
            << '\n';
      }
    }
  }
}

// Waits for Ctrl+C or a termination request, then stops the server. Signals are taken
// synchronously so nothing runs inside a signal handler.
class StopOnSignal {
 public:
  explicit StopOnSignal(httplib::Server& server) {
    // The signals are blocked in this thread before the waiter starts, so the waiter and any later
    // threads inherit the mask. sigtimedwait then collects the signals instead of the signals
    // ending the process.
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    waiter_ = std::thread([this, &server] {
      // The 200 ms timeout lets the loop see done_, so the destructor's join returns within about
      // that time when no signal came.
      const timespec tick{0, 200'000'000};
      while (!done_) {
        if (sigtimedwait(&signals_, nullptr, &tick) > 0) {
          // stop() makes listen_after_bind return on the main thread, which then destroys this
          // object.
          server.stop();
          return;
        }
      }
    });
  }
  // The previous mask is restored only after the waiter has finished.
  ~StopOnSignal() {
    done_ = true;
    waiter_.join();
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

 private:
  sigset_t signals_{};
  sigset_t previous_{};
  std::atomic<bool> done_{false};
  std::thread waiter_;
};

// std::endl flushes the banner before listen_after_bind blocks.
void print_banner(const std::filesystem::path& root, std::uint16_t port, const std::string& name,
                  const ServerCertificate& files, std::ostream& out) {
  out << "Serving the VYR site in " << root.string() << " on https://127.0.0.1:" << port << "/\n"
      << "Open it in Velmoran: vyr://127.0.0.1 or vyr://" << name << '\n';
  if (port != default_port) {
    out << "The port is not the VYR port " << default_port
        << ": start Velmoran with VELMORAN_VYR_PORT=" << port << '\n';
  }
  out << "Local CA certificate: " << files.ca_file.string() << '\n'
      << "  trust it for Velmoran's VYR requests: SSL_CERT_FILE=" << files.ca_file.string() << '\n'
      << "  trust it for pages (NSS): certutil -d sql:$HOME/.pki/nssdb -A -t C,, -n \"vyr serve\" "
         "-i "
      << files.ca_file.string() << '\n'
      << "Press Ctrl+C to stop." << std::endl;
}

int run_serve(const CommandLine& line, std::ostream& out, std::ostream& err) {
  if (line.positionals().size() != 1) return exit_usage;
  std::error_code error;
  const auto root = std::filesystem::absolute(line.positionals()[0], error);
  if (error || !std::filesystem::is_regular_file(root / "vyr.json", error)) {
    err << "vyr: " << line.positionals()[0]
        << " holds no vyr.json (the site's discovery document)\n";
    return exit_failure;
  }
  std::uint16_t port = default_port;
  if (const auto text = line.value("--port")) {
    const auto parsed = parse_port(*text);
    if (!parsed) {
      err << "vyr: invalid port " << *text << '\n';
      return exit_usage;
    }
    port = *parsed;
  }
  // The folder name becomes the host: "My Blog" gives my-blog.localhost. A name with no ASCII
  // letters or digits gives site.localhost, and so does a path ending in "/", whose filename() is
  // empty.
  const std::string folder_slug = question_slug(root.filename().string());
  const std::string name = (folder_slug.empty() ? std::string("site") : folder_slug) + ".localhost";
  std::vector<std::string> dns_names = {"localhost", name};
  if (const auto extra = line.value("--name")) dns_names.push_back(*extra);

  // A --cert-dir folder is used as given and keeps its CA between runs. Without it, a new
  // temporary folder is made.
  auto cert_dir = line.value("--cert-dir")
                      ? Result<std::filesystem::path>(*line.value("--cert-dir"))
                      : make_temp_folder();
  if (!cert_dir) {
    print_error(cert_dir.error(), err);
    return exit_failure;
  }
  const auto files = prepare_server_certificate(*cert_dir, dns_names);
  if (!files) {
    print_error(files.error(), err);
    return exit_failure;
  }
  // Problems found here only produce warnings, and serving goes on.
  check_documents(root, err);

  // is_valid is false when the files just written cannot be loaded into a TLS context.
  httplib::SSLServer server(files->certificate.c_str(), files->private_key.c_str());
  if (!server.is_valid()) {
    err << "vyr: cannot set up TLS with " << files->certificate.string() << '\n';
    return exit_failure;
  }
  // httplib runs handlers on worker threads, so this mutex keeps log lines to the shared out
  // stream from interleaving.
  std::mutex log_mutex;
  const auto log = [&](const httplib::Request& request, const SiteReply& reply) {
    const std::lock_guard lock(log_mutex);
    out << request.method << ' ' << request.path << " -> " << reply.status << ' ' << reply.note
        << std::endl;
  };
  // no-store stops clients from caching replies, so edits to the site's files show on the next
  // request.
  const auto respond = [](httplib::Response& response, const SiteReply& reply) {
    response.status = reply.status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(reply.body, reply.content_type.c_str());
  };
  // Every path reaches the handlers, and site_folder_for decides which site, if any, a path names.
  server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    const SiteReply reply = discovery_reply(root, request.path);
    log(request, reply);
    respond(response, reply);
  });
  server.Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
    const SiteReply reply = answer_reply(root, request.path, request.body);
    log(request, reply);
    respond(response, reply);
  });
  const auto not_allowed = [&](const httplib::Request& request, httplib::Response& response) {
    const SiteReply reply{405, "text/plain; charset=utf-8", "Method not allowed.",
                          "method not allowed"};
    log(request, reply);
    respond(response, reply);
    // This is set after respond, which leaves the Allow header untouched.
    response.set_header("Allow", "GET, HEAD, POST");
  };
  server.Put(".*", not_allowed);
  server.Patch(".*", not_allowed);
  server.Delete(".*", not_allowed);
  server.Options(".*", not_allowed);

  // Only the loopback address is bound. Binding before the banner means the banner prints only
  // once the port is held.
  if (!server.bind_to_port("127.0.0.1", port)) {
    err << "vyr: cannot listen on 127.0.0.1:" << port;
    if (port < 1024 && ::geteuid() != 0) {
      err << " (ports below 1024 need root: use --port 8710 and start Velmoran with "
             "VELMORAN_VYR_PORT=8710)";
    }
    err << '\n';
    return exit_failure;
  }
  print_banner(root, port, name, *files, out);
  // This is built after binding and before listen_after_bind, which blocks until the waiter calls
  // stop(). Its destruction on return joins the waiter and restores the signal mask.
  const StopOnSignal stop(server);
  server.listen_after_bind();
  return exit_ok;
}

}  // namespace

extern const Command serve_command{
    .name = "serve",
    .synopsis = "DIR [--port N] [--cert-dir DIR] [--name HOST]",
    .value_options = options,
    .run = &run_serve,
};

}  // namespace velmoran::vyr::cli
