#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/view.hpp"
#include "shell/events/tab_id.hpp"

namespace velmoran::shell {

enum class PageKind { Vyr, Web, Internal };

struct HistoryEntry {
  PageKind kind = PageKind::Web;
  // Vyr: the site host; Web: the full address; Internal: the "about:" address.
  std::string target;
  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

// What a tab showed before its view reported a navigation, kept until that navigation
// finishes loading: a navigation that turns out to be a download never leaves the page.
struct ShownPage {
  std::string address;
  std::vector<HistoryEntry> history;
  std::size_t history_index = 0;
  std::optional<std::string> vyr_site;
  bool skip_next_push = false;
  bool holds_web_document = false;
  std::optional<std::string> waiting_page;
};

// One content view and what the shell knows about it. The tab strip derives its title and
// icon from `address`.
struct Tab {
  TabId id = 0;
  std::unique_ptr<platform::View> view;
  std::string address;
  // The unified history across web, VYR and internal pages, oldest first.
  std::vector<HistoryEntry> history;
  std::size_t history_index = 0;
  // The VYR site shown; "ask:" messages are honoured only while it is set.
  std::optional<std::string> vyr_site;
  // Shown when this tab's page next finishes loading.
  std::optional<std::string> pending_toast;
  // Set by a history move so that re-showing the entry does not push it again.
  bool skip_next_push = false;
  // The view's document came from a web address and has not been written over since.
  bool holds_web_document = false;
  // A composed page waiting for the view's blank document to finish loading.
  std::optional<std::string> waiting_page;
  // Set while a reported navigation has not finished loading.
  std::optional<ShownPage> before_navigation;
};

}  // namespace velmoran::shell
