/*
 * Runs the vyr command-line tool in-process through cli::run and checks its exit status, standard
 * output and standard error. with_options adds the flags that point the tool at the loopback site,
 * test CA and registry; the usage test runs without them. Exit status 0 comes with JSON on stdout,
 * 1 with the error chain on stderr, and 2 with a usage message. Printed documents list members in
 * a fixed order, print absent optional members as null and leave out unknown ones.
 */
#include <sstream>

#include "cli.hpp"
#include "loopback.hpp"

namespace velmoran::vyr::testing {
namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

class VyrTool : public LoopbackTest {
 protected:
  // Passes the arguments to cli::run unchanged, adding nothing.
  ToolRun vyr(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::run(args, out, err);
    return ToolRun{status, out.str(), err.str()};
  }
  // The options that point the tool at the loopback servers.
  std::vector<std::string> with_options(std::vector<std::string> args) {
    const RegistrySettings settings = registry_settings();
    for (const std::string& option :
         {std::string("--port"), std::to_string(site.port()), std::string("--cacert"),
          pki.ca_file().string(), std::string("--registry-base"), settings.base,
          std::string("--registry-key"), settings.public_key, std::string("--registry-key-id"),
          settings.key_id}) {
      args.push_back(option);
    }
    return args;
  }
};

// The cases cover no command, an unknown command, a missing or extra target, and a timeout that is
// not a number, negative or missing. They also cover a port above 65535, ask without a question,
// an unknown option, and a --resolve value without its colons.
TEST_F(VyrTool, UsageErrorsExitWithTwo) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{},
                                             {"fly"},
                                             {"discover"},
                                             {"discover", "a.example", "extra"},
                                             {"discover", "a.example", "--timeout", "soon"},
                                             {"discover", "a.example", "--timeout", "-1"},
                                             {"discover", "a.example", "--timeout"},
                                             {"discover", "a.example", "--port", "70000"},
                                             {"ask", "a.example"},
                                             {"resolve", "a.example", "--colour", "red"},
                                             {"resolve", "a.example", "--resolve", "nocolons"}}) {
    const ToolRun run = vyr(args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
    // A usage error prints nothing on standard output.
    EXPECT_TRUE(run.out.empty());
  }
}

TEST_F(VyrTool, DiscoverPrintsTheDocumentInMemberOrder) {
  // The members are served in reverse order with an unknown extra member. The output restores the
  // fixed order, adds null logo and title, and drops extra.
  serve_site("/", 200,
             R"({"app":{"url":"/app"},"response_types":[],"capabilities":["Hours?"],)"
             R"("site":{"brand":{"accent":"3","secondary":"2","primary":"1"},"description":"D",)"
             R"("name":"N"},"version":"0.4","protocol":"VYR","extra":1})",
             "application/json");
  start_site();
  // A timeout of 1.5 is accepted, so fractional seconds are allowed.
  const ToolRun run = vyr(with_options({"discover", "127.0.0.1", "--timeout", "1.5"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, R"({
  "protocol": "VYR",
  "version": "0.4",
  "site": {
    "name": "N",
    "description": "D",
    "logo": null,
    "brand": {
      "primary": "1",
      "secondary": "2",
      "accent": "3"
    }
  },
  "capabilities": [
    "Hours?"
  ],
  "response_types": [],
  "app": {
    "url": "/app",
    "title": null
  }
}
)");
}

TEST_F(VyrTool, AskPrintsEveryBlockWithItsKindFirst) {
  // The discovery fails; the question goes on.
  site.server().Get(
      "/", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  // This hand-written handler records the request itself, so the posted body can be checked below.
  site.server().Post("/", [this](const httplib::Request& request, httplib::Response& response) {
    site_requests.add(request);
    response.set_content(
        R"({"type":"answer","id":"q1","blocks":[{"text":"Hi","kind":"text"},)"
        R"({"kind":"location","formatted":"F"},{"kind":"product","name":"P","url":"/p"},)"
        R"({"kind":"map","x":1}],"suggestions":["More é"]})",
        "application/json");
  });
  start_site();
  const ToolRun run = vyr(with_options({"ask", "127.0.0.1", "  When do you open?\n"}));
  EXPECT_EQ(run.status, 0) << run.err;
  // Each block prints with kind first, whatever its order in the answer, and absent members print
  // as null. The block of kind map keeps only "kind":"unknown", and é is printed as is rather than
  // escaped.
  EXPECT_EQ(run.out, R"({
  "type": "answer",
  "id": "q1",
  "intent": null,
  "blocks": [
    {
      "kind": "text",
      "text": "Hi"
    },
    {
      "kind": "location",
      "name": null,
      "formatted": "F",
      "street": null,
      "city": null,
      "state": null,
      "zip": null,
      "country": null
    },
    {
      "kind": "product",
      "name": "P",
      "url": "/p",
      "price": null,
      "currency": null,
      "description": null,
      "image": null,
      "attribution": null
    },
    {
      "kind": "unknown"
    }
  ],
  "suggestions": [
    "More é"
  ]
}
)");
  const auto requests = site_requests.all();
  ASSERT_EQ(requests.size(), 1u);
  // The question lost its surrounding spaces and newline before being posted.
  EXPECT_NE(requests[0].body.find(R"("input":"When do you open?")"), std::string::npos);
}

TEST_F(VyrTool, ResolvePrintsTheListing) {
  serve_site("/", 200, good_metadata, "application/json");
  start_site();
  publish_record("acme", R"({"version":1,"id":"acme","generated_at":"g","ttl_seconds":60,)"
                         R"("endpoint_ip":"127.0.0.1","sni":"acme.vyr.test","status":"live",)"
                         R"("lease_expires_at":"l"})");
  start_registry();
  const ToolRun run = vyr(with_options({"resolve", "acme"}));
  ASSERT_EQ(run.status, 0) << run.err;
  // The record has no trust_badge, so the listing prints it as null.
  EXPECT_NE(run.out.find("\"base_url\": \"https://acme.vyr.test\",\n  \"listing\": {\n"
                         "    \"status\": \"live\",\n    \"trust_badge\": null\n  }\n}\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(run.out.starts_with("{\n  \"metadata\": {\n    \"protocol\": \"VYR\","));
}

TEST_F(VyrTool, FailuresPrintTheChain) {
  serve_registry_file("acme.json", 404, "");
  start_registry();
  start_site();
  const ToolRun run = vyr(with_options({"resolve", "acme"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  // Each cause in the chain gets its own line, indented and prefixed with "caused by:".
  EXPECT_EQ(run.err,
            "vyr: resolving vyr registry name 'acme'\n"
            "  caused by: fetching " +
                registry_address("acme.json") +
                "\n"
                "  caused by: HTTP status 404 Not Found\n");
}

TEST_F(VyrTool, FixedResolutionsReachNamedHosts) {
  serve_site("/", 200, good_metadata, "application/json");
  const int port = start_site();
  // The --resolve value is name:port:address, which lets acme.vyr.test, absent from DNS, reach the
  // loopback site.
  const ToolRun run = vyr(with_options({"discover", "acme.vyr.test", "--resolve",
                                        "acme.vyr.test:" + std::to_string(port) + ":127.0.0.1"}));
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
}  // namespace velmoran::vyr::testing
