/*
 * Creates a tab's content view: a blank document under the toolbar, the content document script in
 * every document, and handlers that pass each engine report to the shell together with the tab's
 * id. The platform builds the view from this spec and these handlers.
 */
#include "shell/content/content_view.hpp"

#include <algorithm>

#include "shell/content/page_messages.hpp"
#include "shell/content/view_callbacks.hpp"
#include "shell/layout/layout.hpp"
#include "velmoran/pages/shortcuts.hpp"

namespace velmoran::shell {

namespace {

// Under the toolbar, down to the window's bottom; select_tab then applies the full layout.
platform::Rect initial_content_bounds(const ShellState& state) {
  const double top = toolbar_bounds_height(state);
  // With a window of 800 by 600 and a toolbar 40 high this gives {0, 40, 800, 560}; a window
  // shorter than the toolbar gives height 0.
  return {0, top, state.window_size.width, std::max(0.0, state.window_size.height - top)};
}

}  // namespace

Result<std::unique_ptr<platform::View>> create_content_view(ShellContext& context, TabId tab) {
  platform::ViewSpec view_spec;
  view_spec.bounds = initial_content_bounds(context.state);
  view_spec.initial_url = "about:blank";
  view_spec.document_creation_script = pages::content_document_creation_script();

  // The callbacks outlive no tab: the view, and with it the callbacks, go when the tab does.
  platform::ViewHandlers handlers;
  // Handlers capture the context by reference and the tab by id, so a closed tab is found missing
  // by lookup rather than used.
  handlers.message = [&context, tab](std::string_view message) {
    handle_page_message(context, tab, message);
  };
  handlers.navigation_starting = [&context, tab](const std::string& url) {
    on_navigation_starting(context, tab, url);
  };
  handlers.load_finished = [&context, tab](const std::string& url) {
    on_load_finished(context, tab, url);
  };
  // New-window requests and download ends do not depend on the tab, so they carry no id.
  handlers.new_window = [&context](const std::string& url) { on_new_window(context, url); };
  handlers.download_started = [&context, tab](const std::string& url, const std::string& path) {
    on_download_started(context, tab, url, path);
  };
  handlers.download_finished = [&context](const std::string& url, const std::string& path,
                                          bool ok) {
    on_download_finished(context, url, path, ok);
  };
  return context.platform.create_view(std::move(view_spec), std::move(handlers));
}

}  // namespace velmoran::shell
