/*
 * Builds find-in-page scripts around `window.find`, plus a self-removing toast message.
 * `find_call` supplies the shared tail of every find script, and each public builder supplies the
 * matching head.
 */
#include "velmoran/pages/find_toast.hpp"

#include "velmoran/encoders.hpp"

namespace velmoran::pages {
namespace {

constexpr std::string_view toast_style =
    "position:fixed;top:14px;left:50%;transform:translateX(-50%);z-index:2147483647;"
    "background:#0e1120;color:#e6ebf4;border:1px solid rgba(129,140,248,.45);padding:10px 16px;"
    "border-radius:10px;font:13px -apple-system,Segoe UI,Roboto,sans-serif;box-shadow:0 10px 34px "
    "rgba(0,0,0,.55);opacity:0;transition:opacity .25s";

// Only the end of a script: it closes the `try` and the immediately invoked function that each
// caller opens with "(function(){try{". The `window.find` flags mean case-insensitive, forward or
// backward as requested, wrapping, not whole-word, searching frames, no dialog. Errors are
// swallowed.
std::string find_call(std::string_view query, bool backwards) {
  return "window.find(" + js_string(query) + ",false," + (backwards ? "true" : "false") +
         ",true,false,true,false);}catch(e){}})();";
}

}  // namespace

// Clearing the selection first makes a new search start afresh instead of continuing from the
// previous match.
std::string find_new_search_script(std::string_view query) {
  return "(function(){try{var s=window.getSelection();if(s)s.removeAllRanges();" +
         find_call(query, false);
}

std::string find_next_script(std::string_view query) {
  return "(function(){try{" + find_call(query, false);
}

std::string find_previous_script(std::string_view query) {
  return "(function(){try{" + find_call(query, true);
}

std::string clear_selection_script() {
  return "var s=window.getSelection&&window.getSelection();if(s)s.removeAllRanges();";
}

// The toast fades in on the next animation frame, starts fading after 4.2 seconds and is removed
// 300 ms later. It attaches to `documentElement` when there is no body.
std::string toast_script(std::string_view text) {
  return "(function(){var d=document.createElement('div');d.textContent=" + js_string(text) +
         ";d.style.cssText='" + std::string(toast_style) +
         "';(document.body||document.documentElement).appendChild(d);requestAnimationFrame("
         "function(){d.style.opacity=1;});setTimeout(function(){d.style.opacity=0;setTimeout("
         "function(){d.remove();},300);},4200);})();";
}

}  // namespace velmoran::pages
