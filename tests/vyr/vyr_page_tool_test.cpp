// `vyr page`: the tool prints exactly what the browser writes into the tab.
#include <sstream>

#include "cli.hpp"
#include "loopback.hpp"
#include "velmoran/build_settings.hpp"
#include "velmoran/pages/vyr_pages.hpp"
#include "velmoran/vyr/wire_format.hpp"

namespace velmoran::vyr::testing {
namespace {

// Exit status and what the tool wrote to standard output and standard error.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

class VyrPageTool : public LoopbackTest {
 protected:
  // Appends, after the caller's arguments, the options that aim the tool at the loopback site
  // port, test CA and fixture registry. It then runs cli::run in-process with string streams.
  ToolRun vyr(std::vector<std::string> args) {
    const RegistrySettings settings = registry_settings();
    for (const std::string& option :
         {std::string("--port"), std::to_string(site.port()), std::string("--cacert"),
          pki.ca_file().string(), std::string("--registry-base"), settings.base,
          std::string("--registry-key"), settings.public_key, std::string("--registry-key-id"),
          settings.key_id}) {
      args.push_back(option);
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::run(args, out, err);
    return ToolRun{status, out.str(), err.str()};
  }

  // value() throws if the served metadata cannot be read.
  static VyrMetadata metadata() { return read_metadata(good_metadata).value(); }
};

TEST_F(VyrPageTool, SitePageOfARegistryNameCarriesItsBadges) {
  serve_site("/", 200, good_metadata, "application/json");
  start_site();
  // The status and badge differ from other tests, so the expected page shows they come from this
  // record.
  publish_record("acme", R"({"version":1,"id":"acme","generated_at":"g","ttl_seconds":60,)"
                         R"("endpoint_ip":"127.0.0.1","sni":"acme.vyr.test","status":"active",)"
                         R"("trust_badge":"vetted","lease_expires_at":"l"})");
  start_registry();
  const ToolRun run = vyr({"page", "vyr://acme/"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The expected output is built with the same page function, name, listing and operator domain,
  // plus one trailing newline.
  EXPECT_EQ(run.out, pages::site_page(metadata(), "acme", VyrListing{"active", "vetted"},
                                      build::registry_operator_domain) +
                         "\n");
}

TEST_F(VyrPageTool, SiteWithAnAppPrintsTheCompletedAddress) {
  serve_site("/", 200,
             R"({"protocol":"VYR","version":"0.4","site":{"name":"A","description":"D",)"
             R"("brand":{"primary":"1","secondary":"2","accent":"3"}},"capabilities":[],)"
             R"("response_types":[],"app":{"url":"app/"}})",
             "application/json");
  start_site();
  const ToolRun run = vyr({"page", "127.0.0.1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "app: https://127.0.0.1/app/\n");
}

TEST_F(VyrPageTool, UnreachableSiteGivesTheNotASitePageAndFails) {
  serve_site("/", 404, "", "text/plain");
  start_site();
  const ToolRun run = vyr({"page", "127.0.0.1/shop"});
  EXPECT_EQ(run.status, 1);
  // Resolving with the fixture's client gives the error message the tool saw, so the page and
  // stderr can be matched exactly.
  const auto resolved = client().resolve("127.0.0.1/shop");
  ASSERT_FALSE(resolved);
  EXPECT_EQ(run.out, pages::not_a_site_page("127.0.0.1/shop", resolved.error().message()) + "\n");
  // Only the first stderr line is fixed; further lines may follow.
  EXPECT_TRUE(run.err.starts_with("vyr: " + resolved.error().message() + "\n"));
}

TEST_F(VyrPageTool, AskGivesTheAnswerPage) {
  site.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(good_metadata, "application/json");
  });
  site.server().Post("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(good_answer, "application/json");
  });
  start_site();
  // The question is trimmed to "When?" before it is asked and shown.
  const ToolRun run = vyr({"page", "127.0.0.1", "--ask", "  When?\n"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, pages::answer_page(metadata(), read_response(good_answer).value(), "When?",
                                        "127.0.0.1") +
                         "\n");
}

TEST_F(VyrPageTool, FailedQuestionGivesTheQuestionErrorPage) {
  // Discovery fails with 500 and the answer is not JSON. The error page therefore has no metadata
  // and shows the parse message after "Error: ".
  site.server().Get(
      "/", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  site.server().Post("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("not json", "application/json");
  });
  start_site();
  const ToolRun run = vyr({"page", "127.0.0.1", "--ask", "Hi"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, pages::question_error_page(std::nullopt, "127.0.0.1", "Hi",
                                                "Error: parsing VYR response") +
                         "\n");
}

}  // namespace
}  // namespace velmoran::vyr::testing
