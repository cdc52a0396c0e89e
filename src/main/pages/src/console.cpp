/*
 * Produces the scripts that run console input in a page and report entries and results to the
 * console view. Each view-side call is guarded with `&&`, so nothing runs when the page has not
 * defined that function.
 */
#include "velmoran/pages/console.hpp"

#include "velmoran/encoders.hpp"

namespace velmoran::pages {

// The code travels as a JS string literal into `eval`. Success posts the result converted with
// `String`, and failure posts the error's message, both as 'console-result:' followed by JSON.
std::string eval_wrapper(std::string_view code) {
  return "(function(){try{var _r=eval(" + js_string(code) +
         ");window.ipc.postMessage('console-result:'+JSON.stringify({ok:true,value:String(_r)}));"
         "}catch(e){window.ipc.postMessage('console-result:'+JSON.stringify({ok:false,value:e."
         "message}));}})()";
}

std::string console_entry_script(std::string_view kind, std::string_view message) {
  return "window.__addEntry && window.__addEntry(" + js_string(kind) + "," + js_string(message) +
         ");";
}

std::string console_net_script(std::string_view address) {
  return "window.__addEntry && window.__addEntry('net'," + js_string(address) + ");";
}

std::string console_result_script(bool ok, std::string_view value) {
  return "window.__shellResult && window.__shellResult(" + std::string(ok ? "true" : "false") +
         "," + js_string(value) + ");";
}

}  // namespace velmoran::pages
