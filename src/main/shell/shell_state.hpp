#pragma once
#include <optional>
#include <string>
#include <vector>

#include "shell/events/tab_id.hpp"
#include "shell/tabs/tab.hpp"
#include "velmoran/kuvo/session.hpp"
#include "velmoran/pages/download.hpp"

namespace velmoran::shell {

// Window client size in logical pixels.
struct WindowSize {
  double width = 0;
  double height = 0;
};

// The shell's whole mutable state. One per run, touched only on the UI thread.
struct ShellState {
  std::vector<Tab> tabs;  // opening order, never reordered
  std::string find_query;
  std::vector<pages::Download> downloads;  // start order
  std::optional<kuvo::Session> session;
  std::optional<TabId> sign_in_tab;
  WindowSize window_size;
  TabId active_tab = 0;
  TabId next_tab_id = 1;
  bool find_bar_open = false;
  bool console_open = false;
};

}  // namespace velmoran::shell
