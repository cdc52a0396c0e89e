#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake_platform.hpp"
#include "shell/navigation/site_flow_starter.hpp"
#include "shell/shell_context.hpp"
#include "shell/startup/start_shell.hpp"
#include "velmoran/storage/store.hpp"

namespace velmoran::shell::testing {

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One request the shell made of the VYR flows.
struct FlowRequest {
  enum class Kind { open_site, probe, ask };
  Kind kind = Kind::open_site;
  std::string target;  // site target or host
  TabId tab = 0;
  std::string question;
  friend bool operator==(const FlowRequest&, const FlowRequest&) = default;
};

FlowRequest opened_site(std::string target, TabId tab);
FlowRequest probed(std::string host, TabId tab);
FlowRequest asked(std::string target, TabId tab, std::string question);

// Records flow requests instead of starting workers, so tests decide what comes back.
class RecordingSiteFlows : public SiteFlowStarter {
 public:
  explicit RecordingSiteFlows(std::shared_ptr<std::vector<FlowRequest>> requests)
      : requests_(std::move(requests)) {}
  void open_site(const std::string& site_target, TabId tab) override;
  void probe(const std::string& host, TabId tab) override;
  void ask(const std::string& site_target, TabId tab, std::string_view question) override;

 private:
  std::shared_ptr<std::vector<FlowRequest>> requests_;
};

inline constexpr std::string_view home_host = "home.example";
inline constexpr std::string_view search_endpoint = "https://search.example/";

// A shell started on the recording fake platform, with a real Store in a temp folder and
// recorded VYR flows.
class ShellHarness {
 public:
  explicit ShellHarness(std::vector<std::string> arguments = {});

  ShellContext& context() { return shell_->context(); }
  ShellState& state() { return context().state; }
  storage::Store& store() { return *store_; }

  // Posts an event and runs the loop until it is idle.
  void post(ShellEvent event);
  void run();
  void send_toolbar(std::string_view message);
  void send_page(TabId tab, std::string_view message);
  // The engine reports a navigation / a finished load in the tab's view.
  void navigate_view(TabId tab, const std::string& url);
  void finish_load(TabId tab, const std::string& url);
  // The engine loads the blank document the shell asked for before writing over a web page.
  void load_blank(TabId tab);
  // A flow worker answers.
  void show_vyr_page(TabId tab, std::string url, std::string html = "<p>page</p>");

  Tab& tab(TabId id);
  fakes::FakeViewRecord& toolbar();
  fakes::FakeViewRecord& console();
  fakes::FakeViewRecord& view_of(TabId id);
  std::vector<TabId> tab_ids();
  // The last "__setUrl" script evaluated in the toolbar, or empty.
  std::string last_toolbar_script(std::string_view prefix);
  // The toolbar's Back/Forward state as last pushed.
  std::string last_nav_script() { return last_toolbar_script("window.__setNav"); }

  std::vector<FlowRequest>& flows() { return *flows_; }

  fakes::FakePlatform platform;

 private:
  TempFolder folder_;
  std::optional<storage::Store> store_;
  std::shared_ptr<std::vector<FlowRequest>> flows_;
  std::unique_ptr<Shell> shell_;
};

// A ShellContext with no views, whose poster records events instead of dispatching them.
class RecordingContext {
 public:
  RecordingContext();
  ShellContext& context() { return *context_; }
  std::vector<ShellEvent> take_events();

  fakes::FakePlatform platform;

 private:
  TempFolder folder_;
  std::optional<storage::Store> store_;
  std::shared_ptr<std::vector<ShellEvent>> events_;
  std::shared_ptr<const EventHandler> handler_;
  std::unique_ptr<ShellContext> context_;
};

}  // namespace velmoran::shell::testing
