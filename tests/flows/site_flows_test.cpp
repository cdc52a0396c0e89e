/*
 * Tests for the VYR site flows against a local HTTPS test site, with each flow's output collected
 * by an EventInbox. Each worker run is checked to post exactly one event through only_event. That
 * event is a ShowVyrPage for site, answer and error pages, an OpenWebPage for the plain-web
 * fallback, or a LoadVyrApp for sites with a web app. The pure text helpers fallback_toast and
 * complete_app_url are checked on their own with fixed inputs. Each fixture test gets a fresh
 * server and inbox, so discovery and query answers set by one test cannot leak into the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "event_inbox.hpp"
#include "velmoran/flows/site_flows.hpp"
#include "velmoran/flows/workers.hpp"
#include "velmoran/pages/vyr_pages.hpp"
#include "velmoran/test/silent_server.hpp"
#include "velmoran/vyr/wire_format.hpp"
#include "vyr_test_site.hpp"

namespace velmoran::flows {
namespace {

namespace events = shell::events;
using testing::EventInbox;
using testing::metadata_json;
using testing::response_json;
using testing::site_host;
using testing::VyrTestSite;

// Tab id that each worker must carry into the event it posts.
constexpr shell::TabId tab = 7;
const std::string host(site_host);
// The fallback opens the probed host over https, and the toast text repeats the host and that
// address.
const std::string fallback_address = "https://" + host;
const std::string fallback_text =
    "No VYR site at site.vyr.test \u2014 opened https://site.vyr.test for you";

// Parses the served metadata so expected pages are built from the same value the worker parsed; a
// parse failure is reported as a test failure.
vyr::VyrMetadata read_metadata(const std::string& json) {
  auto metadata = vyr::read_metadata(json);
  EXPECT_TRUE(metadata.has_value());
  return *metadata;
}

// Waits for one event using the inbox's default wait, then requires the inbox to be empty and the
// variant to hold Event; on failure it records the problem and returns a default Event so later
// comparisons fail without stopping the test.
template <class Event>
Event only_event(EventInbox& inbox) {
  auto event = inbox.next();
  EXPECT_TRUE(event.has_value()) << "the worker posted nothing";
  EXPECT_EQ(inbox.size(), 0u) << "the worker posted more than one event";
  if (!event) {
    return {};
  }
  const Event* typed = std::get_if<Event>(&*event);
  // index() is the variant's alternative index, printed to show which event arrived instead.
  EXPECT_NE(typed, nullptr) << "the worker posted another event (index " << event->index() << ")";
  return typed != nullptr ? *typed : Event{};
}

class SiteFlowsTest : public ::testing::Test {
 protected:
  VyrTestSite site;
  EventInbox inbox;
};

TEST(FlowTexts, FallbackToastNamesHostAndHttpsAddress) {
  EXPECT_EQ(fallback_toast("example.org"),
            "No VYR site at example.org \u2014 opened https://example.org for you");
}

TEST(FlowTexts, AppAddressIsCompletedAgainstTheStandardHttpsPort) {
  struct Case {
    std::string app;
    std::string expected;
  };
  const Case cases[] = {
      {"app", "https://h.example/app"},
      {"/app", "https://h.example/app"},
      {"", "https://h.example/"},
      {"https://apps.example/x", "https://apps.example/x"},
      {"http://apps.example/x", "http://apps.example/x"},
      {"HTTPS://apps.example/x", "https://h.example/HTTPS://apps.example/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(complete_app_url("https://h.example", c.app), c.expected) << c.app;
    // A base ending in "//" gives the same results, so trailing slashes are dropped before
    // joining.
    EXPECT_EQ(complete_app_url("https://h.example//", c.app), c.expected) << c.app;
  }
}

TEST_F(SiteFlowsTest, ProbeOfAVyrHostShowsItsSitePageWithoutBadges) {
  const std::string metadata = metadata_json("Test Bakery");
  // The VYR content type is accepted here, and later tests use plain application/json.
  site.set_discovery(200, metadata, "application/x-vyr+json");

  probe_worker(site.client(), inbox.poster(), host, tab);

  const auto shown = only_event<events::ShowVyrPage>(inbox);
  EXPECT_EQ(shown.tab, tab);
  EXPECT_EQ(shown.url, "vyr://site.vyr.test");
  // A plain host goes without the registry, so the page has no listing and an empty operator
  // domain, which means no badges.
  EXPECT_EQ(shown.html, pages::site_page(read_metadata(metadata), host, std::nullopt, ""));
}

TEST_F(SiteFlowsTest, ProbeFallsBackToTheWebPageWithTheToastOnAnyFailure) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string content_type;
  };
  // An HTML page, a 404 even with a valid metadata body, and JSON that does not read as metadata
  // all take the fallback.
  const Case cases[] = {
      {"plain web site", 200, "<html></html>", "text/html"},
      {"not found", 404, metadata_json("x"), "application/json"},
      {"unreadable document", 200, "{\"protocol\":1}", "application/json"},
  };
  // The same inbox serves every case, since only_event leaves it empty after each round.
  for (const auto& c : cases) {
    site.set_discovery(c.status, c.body, c.content_type);
    probe_worker(site.client(), inbox.poster(), host, tab);

    const auto opened = only_event<events::OpenWebPage>(inbox);
    EXPECT_EQ(opened.tab, tab) << c.name;
    EXPECT_EQ(opened.url, fallback_address) << c.name;
    EXPECT_EQ(opened.toast, fallback_text) << c.name;
  }
}

TEST_F(SiteFlowsTest, ProbeOfAStalledHostGivesUpAndFallsBack) {
  test::SilentServer silent;
  // The silent server never answers, so the probe must give up on its own and still post the
  // fallback.
  probe_host(site.client_with_port(silent.port()), inbox.poster(), host, tab);

  const auto opened = only_event<events::OpenWebPage>(inbox);
  EXPECT_EQ(opened.url, fallback_address);
  EXPECT_EQ(opened.toast, fallback_text);
}

// A correct answer delayed by 2000 ms still falls back, so the probe's time limit is below two
// seconds.
TEST_F(SiteFlowsTest, ProbeThatWouldSucceedAfterTwoSecondsFallsBack) {
  site.set_discovery(200, metadata_json("Slow"), "application/json",
                     std::chrono::milliseconds(2000));
  probe_host(site.client(), inbox.poster(), host, tab);

  const auto opened = only_event<events::OpenWebPage>(inbox);
  EXPECT_EQ(opened.url, fallback_address);
}

TEST_F(SiteFlowsTest, SiteWithAWebAppLoadsTheCompletedAppAddress) {
  struct Case {
    std::string app;
    std::string expected;
  };
  const Case cases[] = {
      {"/app", "https://site.vyr.test/app"},
      {"app", "https://site.vyr.test/app"},
      {"", "https://site.vyr.test/"},
      {"https://apps.example/start", "https://apps.example/start"},
  };
  // Probing and opening must both post LoadVyrApp with the same completed address and the bare
  // host.
  for (const auto& c : cases) {
    site.set_discovery(200, metadata_json("App Site", c.app), "application/json");

    probe_worker(site.client(), inbox.poster(), host, tab);
    const auto probed = only_event<events::LoadVyrApp>(inbox);
    EXPECT_EQ(probed.app_url, c.expected) << "probe " << c.app;
    EXPECT_EQ(probed.host, host);

    open_site_worker(site.client(), inbox.poster(), host, "vyr://" + host, tab);
    const auto opened = only_event<events::LoadVyrApp>(inbox);
    EXPECT_EQ(opened.tab, tab);
    EXPECT_EQ(opened.app_url, c.expected) << "open " << c.app;
    EXPECT_EQ(opened.host, host);
  }
}

TEST_F(SiteFlowsTest, OpeningMarksTheTabAtOnceAndShowsTheSitePage) {
  const std::string metadata = metadata_json("Test Bakery");
  site.set_discovery(200, metadata, "application/json");
  std::optional<std::string> vyr_site;

  // open_vyr_site stores the host in the tab's site slot before the worker's event is read, which
  // the check on the next line relies on.
  open_vyr_site(site.client(), inbox.poster(), host, tab, &vyr_site);
  EXPECT_EQ(vyr_site, host);

  const auto shown = only_event<events::ShowVyrPage>(inbox);
  EXPECT_EQ(shown.tab, tab);
  EXPECT_EQ(shown.url, "vyr://site.vyr.test");
  EXPECT_EQ(shown.html, pages::site_page(read_metadata(metadata), host, std::nullopt, ""));
}

TEST_F(SiteFlowsTest, RegistrySiteShowsItsListingBadges) {
  const std::string metadata = metadata_json("Acme");
  site.set_discovery(200, metadata, "application/json");
  // Publishes a signed registry record, so the dotless name "acme" resolves through the registry
  // with status "live" and badge "verified".
  site.publish_provider("acme", "live", "verified");

  open_vyr_site(site.client(), inbox.poster(), "acme", tab, nullptr);

  const auto shown = only_event<events::ShowVyrPage>(inbox);
  EXPECT_EQ(shown.url, "vyr://acme");
  const vyr::VyrListing listing{"live", "verified"};
  const std::string badges = pages::listing_badges(listing, testing::operator_domain);
  // Guards the find below, since an empty string would always be found.
  ASSERT_FALSE(badges.empty());
  EXPECT_NE(shown.html.find(badges), std::string::npos);
  EXPECT_EQ(shown.html,
            pages::site_page(read_metadata(metadata), "acme", listing, testing::operator_domain));
}

TEST_F(SiteFlowsTest, RegistrySiteWithAnAppCompletesAgainstItsTlsName) {
  site.set_discovery(200, metadata_json("Acme", "/app"), "application/json");
  // No trust badge is published here; the app address is completed against the record's TLS name,
  // "acme.vyr.test", while the event's host stays the registry name.
  site.publish_provider("acme", "live", std::nullopt);

  open_site_worker(site.client(), inbox.poster(), "acme", "vyr://acme", tab);

  const auto app = only_event<events::LoadVyrApp>(inbox);
  EXPECT_EQ(app.app_url, "https://acme.vyr.test/app");
  EXPECT_EQ(app.host, "acme");
}

TEST_F(SiteFlowsTest, FailedOpenShowsTheNotASitePageWithTheOuterMessage) {
  // No record is published for "nobody", so the registry lookup fails and the page shows only the
  // outer resolving message.
  open_site_worker(site.client(), inbox.poster(), "nobody", "vyr://nobody", tab);

  const auto shown = only_event<events::ShowVyrPage>(inbox);
  EXPECT_EQ(shown.url, "vyr://nobody");
  EXPECT_EQ(shown.html, pages::not_a_site_page("nobody", "resolving vyr registry name 'nobody'"));
}

// Discovery fails with 500 but the query succeeds, so the answer page gets no metadata and takes
// its brand from the host.
TEST_F(SiteFlowsTest, AnswerWithFailedDiscoveryUsesTheSiteTargetAsBrand) {
  site.set_discovery(500, "down", "text/plain");
  const std::string answer = response_json("Open until six.");
  site.set_query_answer(200, answer);

  ask_worker(site.client(), inbox.poster(), host, "When?", "vyr://" + host, tab);

  const auto shown = only_event<events::ShowVyrPage>(inbox);
  EXPECT_EQ(shown.url, "vyr://site.vyr.test");
  EXPECT_EQ(shown.html,
            pages::answer_page(std::nullopt, *vyr::read_response(answer), "When?", host));
}

// A failed query keeps the site's metadata and shows one error line built from the status, reason
// phrase and body.
TEST_F(SiteFlowsTest, FailedQuestionShowsTheErrorLine) {
  const std::string metadata = metadata_json("Test Bakery");
  site.set_discovery(200, metadata, "application/json");
  site.set_query_answer(500, "boom");

  ask_worker(site.client(), inbox.poster(), host, "When?", "vyr://" + host, tab);

  const auto shown = only_event<events::ShowVyrPage>(inbox);
  EXPECT_EQ(shown.html,
            pages::question_error_page(read_metadata(metadata), host, "When?",
                                       "Error: VYR query 500 Internal Server Error: boom"));
}

TEST_F(SiteFlowsTest, AskSendsTheTrimmedQuestionOfTheTabsSite) {
  site.set_discovery(200, metadata_json("Test Bakery"), "application/json");
  site.set_query_answer(200, response_json("ok"));
  const std::optional<std::string> vyr_site = host;

  // Leading and trailing whitespace are trimmed, and an all-blank question is still sent, with an
  // empty input.
  for (const std::string text : {"  When do you open?\t", "   "}) {
    ask_site(site.client(), inbox.poster(), tab, &vyr_site, text);
    const auto shown = only_event<events::ShowVyrPage>(inbox);
    EXPECT_EQ(shown.url, "vyr://site.vyr.test");
  }
  // The site's POST handler recorded the bodies in arrival order, one per ask.
  const auto bodies = site.query_bodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_NE(bodies[0].find(R"("input":"When do you open?")"), std::string::npos) << bodies[0];
  EXPECT_NE(bodies[1].find(R"("input":"")"), std::string::npos) << bodies[1];
}

}  // namespace
}  // namespace velmoran::flows
