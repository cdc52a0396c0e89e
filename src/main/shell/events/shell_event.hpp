/*
 * Defines the events the UI thread's loop carries: one plain struct per kind, gathered into the
 * ShellEvent variant that EventPoster posts and dispatch visits. Each struct owns its data, so an
 * event can be filled on any thread and moved into the queued task.
 */
#pragma once
#include <expected>
#include <optional>
#include <string>
#include <variant>

#include "shell/events/tab_id.hpp"
#include "velmoran/kuvo/session.hpp"

namespace velmoran::shell {

// Everything posted to the UI thread's event loop. Texts are UTF-8 and owned by the event.
namespace events {

struct ShowVyrPage {
  // Defaults to 0, the TabId value that means no tab.
  TabId tab = 0;
  std::string url;
  std::string html;
};
struct LoadVyrApp {
  TabId tab = 0;
  std::string app_url;
  std::string host;
};
struct NewTab {};
struct SelectTab {
  TabId tab = 0;
};
struct CloseTab {
  TabId tab = 0;
};
struct ShowMenu {};
struct MenuCommand {
  std::string id;
};
struct OpenInternalPage {
  std::string url;  // an "about:" address
};
struct OpenWebPage {
  TabId tab = 0;
  std::string url;
  std::optional<std::string> toast;
};
struct Reload {};
struct GoBack {};
struct GoForward {};
struct FocusAddressBar {};
struct ShowFindBar {};
struct CloseFindBar {};
struct FindText {
  std::string text;
};
struct FindNext {};
struct FindPrevious {};
struct DownloadStarted {
  // The download's address; download_finished looks up the running download by it, so it must
  // equal the source later reported in DownloadFinished.
  std::string source;
  std::string path;
};
struct DownloadFinished {
  std::string source;
  std::string path;  // empty when the view reports none
  // Defaults to false, so an event built without setting it is reported as a failed download.
  bool ok = false;
};
struct NewWindowRequest {
  std::string url;
};
struct StartSignIn {};
struct SignInFinished {
  // The signed-in session, or the text of what went wrong.
  std::expected<kuvo::Session, std::string> outcome;
  bool interactive = false;
};
struct SignOut {};
struct ToggleConsole {};
struct ConsoleEntry {
  std::string kind;
  std::string message;
};
struct ConsoleNet {
  std::string url;
};
struct ConsoleResult {
  bool ok = false;
  std::string value;
};

}  // namespace events

using ShellEvent =
    std::variant<events::ShowVyrPage, events::LoadVyrApp, events::NewTab, events::SelectTab,
                 events::CloseTab, events::ShowMenu, events::MenuCommand, events::OpenInternalPage,
                 events::OpenWebPage, events::Reload, events::GoBack, events::GoForward,
                 events::FocusAddressBar, events::ShowFindBar, events::CloseFindBar,
                 events::FindText, events::FindNext, events::FindPrevious, events::DownloadStarted,
                 events::DownloadFinished, events::NewWindowRequest, events::StartSignIn,
                 events::SignInFinished, events::SignOut, events::ToggleConsole,
                 events::ConsoleEntry, events::ConsoleNet, events::ConsoleResult>;

}  // namespace velmoran::shell
