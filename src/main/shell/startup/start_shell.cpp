/*
 * Builds and starts the shell. The Shell constructor creates the context, a handler that
 * dispatches into it, and a poster bound to the platform's task queue. start_shell then adds the
 * VYR flows, the menu, the window handlers, the toolbar view, the hidden console view and tab 1,
 * and only after that opens the first page and starts session restore. The first page needs tab 1
 * to exist. On a view failure the error is returned and the shell is destroyed, which clears the
 * window handlers.
 */
#include "shell/startup/start_shell.hpp"

#include <algorithm>
#include <optional>

#include "shell/account/account.hpp"
#include "shell/console/console.hpp"
#include "shell/dispatch/dispatch.hpp"
#include "shell/layout/layout.hpp"
#include "shell/menu/menu.hpp"
#include "shell/navigation/site_flows.hpp"
#include "shell/tabs/tab_actions.hpp"
#include "shell/toolbar/toolbar_messages.hpp"
#include "velmoran/pages/console.hpp"
#include "velmoran/pages/toolbar.hpp"

namespace velmoran::shell {

namespace {

// Tab ids start at 1, so ShellState's default active_tab of 0 matches no tab.
constexpr TabId first_tab = 1;

Result<void> create_toolbar_view(ShellContext& context) {
  platform::ViewSpec view_spec;
  view_spec.bounds = {0, 0, context.state.window_size.width, toolbar_height};
  view_spec.html = pages::toolbar_page_html();
  platform::ViewHandlers handlers;
  // The handler keeps a reference to the context, which is why ShellContext must never move.
  handlers.message = [&context](std::string_view message) {
    handle_toolbar_message(context, message);
  };
  auto view = context.platform.create_view(std::move(view_spec), std::move(handlers));
  if (!view) {
    return fail("creating the toolbar view", view.error());
  }
  context.toolbar_view = std::move(*view);
  return {};
}

Result<void> create_console_view(ShellContext& context) {
  const WindowSize size = context.state.window_size;
  platform::ViewSpec view_spec;
  // The console sits at the bottom; max keeps its top at 0 in a short window, so a height of 100
  // with a console_height of 200 gives a top of 0 rather than -100.
  view_spec.bounds = {0, std::max(0.0, size.height - console_height), size.width, console_height};
  view_spec.html = std::string(pages::console_page_html());
  platform::ViewHandlers handlers;
  handlers.message = [&context](std::string_view message) {
    handle_console_message(context, message);
  };
  auto view = context.platform.create_view(std::move(view_spec), std::move(handlers));
  if (!view) {
    return fail("creating the console view", view.error());
  }
  (*view)->set_visible(false);
  context.console_view = std::move(*view);
  return {};
}

// A "vyr://" argument names a site; only one final "/" is dropped on this path.
std::optional<std::string> vyr_argument_target(const std::string& argument) {
  constexpr std::string_view scheme = "vyr://";
  if (!argument.starts_with(scheme)) {
    return std::nullopt;
  }
  std::string target = argument.substr(scheme.size());
  if (target.ends_with('/')) {
    target.pop_back();
  }
  return target;
}

void open_first_page(ShellContext& context, const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    open_vyr_site(context, context.settings.home_site_host, first_tab);
  } else if (auto target = vyr_argument_target(arguments.front())) {
    open_vyr_site(context, *target, first_tab);
  } else {
    // A web argument is posted rather than loaded directly, so it goes through dispatch like a
    // worker's result, with no toast.
    context.poster.post(events::OpenWebPage{first_tab, arguments.front(), std::nullopt});
  }
}

}  // namespace

Shell::Shell(platform::Platform& platform, storage::Store& store, ShellSettings settings) {
  const double scale = platform.scale_factor();
  context_ =
      std::make_unique<ShellContext>(platform, store, std::move(settings), EventPoster(), scale);
  // The context had to be built with an empty poster; the real one is set once the handler exists.
  // handler_ keeps that handler alive, and the lambda holds only a raw pointer to the context.
  ShellContext* context = context_.get();
  handler_ = std::make_shared<const EventHandler>(
      [context](ShellEvent event) { dispatch(*context, std::move(event)); });
  context_->poster = EventPoster(platform.task_queue(), handler_);
  const auto [width, height] = platform.client_size();
  // The client size is divided by the scale, so 2400x1600 at a scale of 2.0 gives 1200x800 logical
  // pixels.
  context_->state.window_size = {width / scale, height / scale};
}

Shell::~Shell() {
  // The window may outlive the shell; its events must not reach a destroyed context.
  context_->platform.set_window_handlers({});
}

Result<std::unique_ptr<Shell>> start_shell(platform::Platform& platform, storage::Store& store,
                                           ShellSettings settings,
                                           std::vector<std::string> arguments) {
  return start_shell(platform, store, std::move(settings), std::move(arguments), nullptr);
}

Result<std::unique_ptr<Shell>> start_shell(platform::Platform& platform, storage::Store& store,
                                           ShellSettings settings,
                                           std::vector<std::string> arguments,
                                           std::unique_ptr<SiteFlowStarter> site_flows) {
  auto shell = std::make_unique<Shell>(platform, store, std::move(settings));
  ShellContext& context = shell->context();
  // The network client is built from the settings already moved into the context, not from the
  // moved-from parameter.
  context.site_flows =
      site_flows
          ? std::move(site_flows)
          : network_site_flows(vyr::VyrClient(context.settings.registry, context.settings.vyr),
                               context.poster);

  context.menu = build_menu(platform, context.settings.data_folder, context.poster);
  platform.set_window_handlers({
      .resized = [&context](double width,
                            double height) { window_resized(context, width, height); },
      .close_requested = [&context] { window_close_requested(context); },
  });

  if (auto created = create_toolbar_view(context); !created) {
    return std::unexpected(created.error());
  }
  if (auto created = create_console_view(context); !created) {
    return std::unexpected(created.error());
  }
  // This makes create_tab hand out id 1, the tab that open_first_page addresses.
  context.state.next_tab_id = first_tab;
  if (auto tab = create_tab(context); !tab) {
    return fail("creating the first tab's view", tab.error());
  }

  open_first_page(context, arguments);
  start_session_restore(context);
  return shell;
}

}  // namespace velmoran::shell
