#include "shell/content/page_messages.hpp"

#include <algorithm>
#include <cctype>

#include "shell/content/written_pages.hpp"
#include "shell/navigation/navigate.hpp"
#include "shell/navigation/site_flows.hpp"
#include "shell/tabs/page_label.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toolbar/key_handler.hpp"
#include "velmoran/unicode_text.hpp"

namespace velmoran::shell {

namespace {

std::optional<std::string_view> after(std::string_view message, std::string_view prefix) {
  if (!message.starts_with(prefix)) {
    return std::nullopt;
  }
  return message.substr(prefix.size());
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// The sending tab shows a page the shell wrote for an "about:" address. While a web
// document still waits to be replaced, its scripts are the ones that could be speaking.
bool shows_internal_page(const ShellContext& context, TabId tab) {
  const Tab* found = find_tab(context.state, tab);
  return found != nullptr && found->address.starts_with("about:") && shows_written_page(*found);
}

// "open:" from a page. Only VYR and web addresses are opened: a page must not steer the
// tab to javascript:, file: or other local schemes.
void open_address(ShellContext& context, TabId tab, std::string_view text) {
  const std::string_view address = trim_unicode_whitespace(text);
  if (starts_with_ignoring_case(address, "vyr://")) {
    open_vyr_site(context, site_target(address), tab);
  } else if (starts_with_ignoring_case(address, "http://") ||
             starts_with_ignoring_case(address, "https://")) {
    load_in_tab(context, tab, std::string(address));
  }
}

// The page actions of internal pages.
void handle_internal_page_action(ShellContext& context, std::string_view message) {
  if (message == "clear-history") {
    // The page is redrawn whatever the outcome, so a failure shows as the unchanged list.
    (void)context.store.clear_history();
    context.poster.post(events::OpenInternalPage{"about:history"});
  } else if (auto address = after(message, "remove-bookmark:")) {
    (void)context.store.remove_bookmark(trim_unicode_whitespace(*address));
    context.poster.post(events::OpenInternalPage{"about:bookmarks"});
  } else if (message == "sign-in") {
    context.poster.post(events::StartSignIn{});
  } else if (message == "sign-out") {
    context.poster.post(events::SignOut{});
  }
}

bool is_internal_page_action(std::string_view message) {
  return message == "clear-history" || message.starts_with("remove-bookmark:") ||
         message == "sign-in" || message == "sign-out";
}

}  // namespace

void handle_page_message(ShellContext& context, TabId tab, std::string_view message) {
  if (auto question = after(message, "ask:")) {
    ask_site(context, tab, *question);
  } else if (auto address = after(message, "open:")) {
    open_address(context, tab, *address);
  } else if (is_internal_page_action(message)) {
    if (shows_internal_page(context, tab)) {
      handle_internal_page_action(context, message);
    }
  } else if (auto key = after(message, "key:")) {
    handle_key(context, *key);
  } else if (auto json = after(message, "console-log:")) {
    if (auto entry = parse_console_log(*json)) {
      context.poster.post(std::move(*entry));
    }
  } else if (auto json = after(message, "console-result:")) {
    if (auto result = parse_console_result(*json)) {
      context.poster.post(std::move(*result));
    }
  }
}

}  // namespace velmoran::shell
