#pragma once
#include <memory>
#include <utility>

#include "platform/menu.hpp"
#include "platform/platform.hpp"
#include "platform/view.hpp"
#include "shell/events/event_poster.hpp"
#include "shell/navigation/site_flow_starter.hpp"
#include "shell/shell_settings.hpp"
#include "shell/shell_state.hpp"
#include "velmoran/storage/store.hpp"

namespace velmoran::shell {

// What every handler works with. Created once at start-up and never moved: view callbacks
// hold a reference to it. The toolbar and console views start empty; whoever finds one
// missing skips that view.
struct ShellContext {
  ShellContext(platform::Platform& platform, storage::Store& store, ShellSettings settings,
               EventPoster poster, double scale_factor)
      : platform(platform),
        store(store),
        settings(std::move(settings)),
        poster(std::move(poster)),
        scale_factor(scale_factor) {}
  ShellContext(const ShellContext&) = delete;
  ShellContext& operator=(const ShellContext&) = delete;

  platform::Platform& platform;
  storage::Store& store;
  ShellSettings settings;
  EventPoster poster;
  // Starts the VYR worker flows (network ones in the program).
  std::unique_ptr<SiteFlowStarter> site_flows;
  // Physical pixels per logical pixel, read once at start-up.
  double scale_factor = 1;

  std::unique_ptr<platform::Menu> menu;
  std::unique_ptr<platform::View> toolbar_view;
  std::unique_ptr<platform::View> console_view;
  ShellState state;
};

}  // namespace velmoran::shell
