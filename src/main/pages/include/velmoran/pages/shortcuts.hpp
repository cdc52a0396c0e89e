#pragma once
#include <string>
#include <string_view>

namespace velmoran::pages {

// A script function expression `function(e){...}` that maps a keydown event to its key name
// ("newtab", "closetab", "focusurl", "reload", "find", "devconsole", "back", "forward") or ''.
// The toolbar page and the shortcut-key script share it.
std::string_view key_name_function();

// Removes the previous window.__vyrKh capture listener, if any, and installs a fresh one that
// posts "key:" + name. Running it twice leaves exactly one listener.
std::string shortcut_key_script();

// What every content view runs in each new document: the shortcut-key script, a line feed,
// then the console instrumentation script.
std::string content_document_creation_script();

}  // namespace velmoran::pages
