/*
 * Implements the test harness: each harness gets its own temp folder with a real store inside it,
 * and the shell is started on the fake platform with a site-flow starter that only records
 * requests. Every helper that sends input or posts an event then runs the platform's pending
 * tasks, so a test sees settled state right after each call. RecordingContext builds a bare shell
 * context whose poster appends events to a shared list instead of handling them.
 */
#include "shell_harness.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>
#include <utility>

#include "shell/tabs/tab_lookup.hpp"

namespace velmoran::shell::testing {

namespace {

// Turns a failed open into an exception, because the constructors that call this have no other way
// to report it.
storage::Store open_store(const std::filesystem::path& folder) {
  auto store = storage::Store::open(folder / "velmoran.db");
  if (!store) {
    throw std::runtime_error("cannot open the test store: " + store.error().describe());
  }
  return std::move(*store);
}

// Points the shell at the fixed home host and search endpoint and keeps its data in the test
// folder; the tabs tests expect new tabs to open that home host.
ShellSettings test_settings(const std::filesystem::path& folder) {
  ShellSettings settings;
  settings.home_site_host = std::string(home_host);
  settings.search_endpoint = std::string(search_endpoint);
  settings.data_folder = folder;
  return settings;
}

}  // namespace

TempFolder::TempFolder() {
  // mkdtemp rewrites the trailing XXXXXX in place, so after the call the pattern string holds the
  // created folder's path.
  std::string pattern = (std::filesystem::temp_directory_path() / "velmoran-shell-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temp folder");
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // Removal errors are swallowed, since a destructor must not throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// These build the same values the recorder stores, so tests can compare requests with ==; open and
// probe leave the question empty.
FlowRequest opened_site(std::string target, TabId tab) {
  return {FlowRequest::Kind::open_site, std::move(target), tab, {}};
}
FlowRequest probed(std::string host, TabId tab) {
  return {FlowRequest::Kind::probe, std::move(host), tab, {}};
}
FlowRequest asked(std::string target, TabId tab, std::string question) {
  return {FlowRequest::Kind::ask, std::move(target), tab, std::move(question)};
}

void RecordingSiteFlows::open_site(const std::string& site_target, TabId tab) {
  requests_->push_back(opened_site(site_target, tab));
}
void RecordingSiteFlows::probe(const std::string& host, TabId tab) {
  requests_->push_back(probed(host, tab));
}
void RecordingSiteFlows::ask(const std::string& site_target, TabId tab, std::string_view question) {
  requests_->push_back(asked(site_target, tab, std::string(question)));
}

// Member order matters here: the folder exists before the store opened inside it, and the shared
// flow list exists before the recorder that shares it is handed to the shell.
ShellHarness::ShellHarness(std::vector<std::string> arguments)
    : store_(open_store(folder_.path())), flows_(std::make_shared<std::vector<FlowRequest>>()) {
  auto shell = start_shell(platform, *store_, test_settings(folder_.path()), std::move(arguments),
                           std::make_unique<RecordingSiteFlows>(flows_));
  if (!shell) {
    throw std::runtime_error("start_shell failed: " + shell.error().describe());
  }
  shell_ = std::move(*shell);
  // Running once lets start-up tasks settle before a test inspects any state.
  run();
}

void ShellHarness::post(ShellEvent event) {
  context().poster.post(std::move(event));
  run();
}

void ShellHarness::run() { platform.run_pending(); }

void ShellHarness::send_toolbar(std::string_view message) {
  toolbar().send(message);
  run();
}

void ShellHarness::send_page(TabId tab, std::string_view message) {
  view_of(tab).send(message);
  run();
}

void ShellHarness::navigate_view(TabId tab, const std::string& url) {
  view_of(tab).handlers.navigation_starting(url);
  run();
}

void ShellHarness::finish_load(TabId tab, const std::string& url) {
  view_of(tab).handlers.load_finished(url);
  run();
}

void ShellHarness::load_blank(TabId tab) {
  navigate_view(tab, "about:blank");
  finish_load(tab, "about:blank");
}

void ShellHarness::show_vyr_page(TabId tab, std::string url, std::string html) {
  post(events::ShowVyrPage{tab, std::move(url), std::move(html)});
}

// Throws on an unknown id instead of returning null, so a test fails at the lookup.
Tab& ShellHarness::tab(TabId id) {
  Tab* found = find_tab(state(), id);
  if (found == nullptr) {
    throw std::runtime_error("no tab " + std::to_string(id));
  }
  return *found;
}

// The toolbar and console are the first two views the platform records; tab views are found
// through the view handle stored on the tab.
fakes::FakeViewRecord& ShellHarness::toolbar() { return *platform.views().at(0); }
fakes::FakeViewRecord& ShellHarness::console() { return *platform.views().at(1); }
fakes::FakeViewRecord& ShellHarness::view_of(TabId id) {
  return *platform.record_of(*tab(id).view);
}

std::vector<TabId> ShellHarness::tab_ids() {
  std::vector<TabId> ids;
  for (const Tab& tab : state().tabs) {
    ids.push_back(tab.id);
  }
  return ids;
}

// Returns the newest toolbar script that starts with the prefix, or an empty string when there is
// none.
std::string ShellHarness::last_toolbar_script(std::string_view prefix) {
  auto scripts = toolbar().scripts_starting_with(prefix);
  return scripts.empty() ? std::string() : scripts.back();
}

RecordingContext::RecordingContext()
    : store_(open_store(folder_.path())), events_(std::make_shared<std::vector<ShellEvent>>()) {
  handler_ = std::make_shared<const EventHandler>(
      [events = events_](ShellEvent event) { events->push_back(std::move(event)); });
  context_ = std::make_unique<ShellContext>(platform, *store_, test_settings(folder_.path()),
                                            EventPoster(platform.task_queue(), handler_), 1.0);
  // The recorder's own flow list is not kept anywhere, since tests of this context read only
  // events.
  context_->site_flows =
      std::make_unique<RecordingSiteFlows>(std::make_shared<std::vector<FlowRequest>>());
}

// Runs queued tasks first so posted events reach the recorder, then hands them over and leaves the
// list empty for the next check.
std::vector<ShellEvent> RecordingContext::take_events() {
  platform.run_pending();
  return std::exchange(*events_, {});
}

}  // namespace velmoran::shell::testing
