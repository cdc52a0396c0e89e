#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "shell/events/event_poster.hpp"
#include "shell/navigation/site_flow_starter.hpp"
#include "shell/shell_context.hpp"
#include "shell/shell_settings.hpp"
#include "velmoran/error.hpp"
#include "velmoran/storage/store.hpp"

namespace velmoran::shell {

// The running browser shell. It owns the shell's state, views and menu; events reach it
// through its poster, which runs dispatch on the platform's task queue (the UI thread's
// event loop). Keep it alive until the loop has ended, then destroy it before the platform
// and the store.
class Shell {
 public:
  Shell(platform::Platform& platform, storage::Store& store, ShellSettings settings);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  ShellContext& context() { return *context_; }
  // A poster for this shell's events; posts after the shell is gone are dropped.
  const EventPoster& poster() const { return context_->poster; }

 private:
  std::unique_ptr<ShellContext> context_;
  // Owned here so that a poster can never reach a destroyed context.
  std::shared_ptr<const EventHandler> handler_;
};

// Builds the shell inside an already built window and starts it: the menu, the toolbar
// view, the hidden console view, tab 1 with its first page, and the restore of a remembered
// sign-in. `arguments` are the command-line arguments after the program path; the first,
// if any, is the first page ("vyr://" + site, or anything else loaded as a web address),
// otherwise the home VYR site opens.
//
// The program's main, after building the platform's window and opening the Store:
//
//   auto shell = velmoran::shell::start_shell(platform, store, settings, arguments);
//   if (!shell) { std::cerr << "Error: " << shell.error().describe() << "\n"; return 1; }
//   return <run the platform's event loop>;   // ends with the status given to quit()
//
// An error means a view could not be created.
Result<std::unique_ptr<Shell>> start_shell(platform::Platform& platform, storage::Store& store,
                                           ShellSettings settings,
                                           std::vector<std::string> arguments);

// The same with other VYR flows than the network ones (tests record the requests). Null
// `site_flows` means the network flows.
Result<std::unique_ptr<Shell>> start_shell(platform::Platform& platform, storage::Store& store,
                                           ShellSettings settings,
                                           std::vector<std::string> arguments,
                                           std::unique_ptr<SiteFlowStarter> site_flows);

}  // namespace velmoran::shell
