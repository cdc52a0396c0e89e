/*
 * Pins the exact script texts injected into the toolbar, find bar, console and content pages. Most
 * scripts call a page-defined global through a guard of the form window.__name &&
 * window.__name(...), so a call made before the page has defined that function does nothing.
 * String arguments pass through js_string. The remaining tests look for fixed pieces of the
 * toolbar and console pages rather than their whole text, and check that the instrumentation
 * script is embedded in the content-document script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmoran/pages/console.hpp"
#include "velmoran/pages/find_toast.hpp"
#include "velmoran/pages/shortcuts.hpp"
#include "velmoran/pages/toolbar.hpp"

namespace velmoran::pages {
namespace {

TEST(ToolbarScripts, ExactTexts) {
  // Tab objects serialise to a JSON array with id, title and icon in that order, followed by the
  // active tab id.
  const std::vector<TabObject> tabs = {{1, "a\"b", ""}, {7, "New", "https://h/favicon.ico"}};
  EXPECT_EQ(set_tabs_script(tabs, 7),
            "window.__setTabs && window.__setTabs([{\"id\":1,\"title\":\"a\\\"b\",\"icon\":\"\"},"
            "{\"id\":7,\"title\":\"New\",\"icon\":\"https://h/favicon.ico\"}], 7);");
  // An empty tab list still calls the setter, passing an empty array and the given id.
  EXPECT_EQ(set_tabs_script({}, 0), "window.__setTabs && window.__setTabs([], 0);");
  EXPECT_EQ(set_nav_script(true, false), "window.__setNav && window.__setNav(true, false);");
  // The address goes through js_string, so the quote is escaped while the closing script tag is
  // left as is.
  EXPECT_EQ(set_url_script("https://x/\"</script>"),
            "window.__setUrl && window.__setUrl(\"https://x/\\\"</script>\");");
  EXPECT_EQ(set_star_script(true), "window.__setStar && window.__setStar(true);");
  EXPECT_EQ(set_star_script(false), "window.__setStar && window.__setStar(false);");
  EXPECT_EQ(set_account_script(true, "Ada\n"),
            "window.__setAccount && window.__setAccount(true, \"Ada\\n\");");
  EXPECT_EQ(set_account_script(false, ""),
            "window.__setAccount && window.__setAccount(false, \"\");");
  EXPECT_EQ(focus_url_script(), "window.__focusUrl && window.__focusUrl();");
  EXPECT_EQ(show_find_script(true), "window.__showFind && window.__showFind(true);");
  EXPECT_EQ(show_find_script(false), "window.__showFind && window.__showFind(false);");
}

TEST(ToolbarPage, HoldsTheSettledStructure) {
  const std::string page = toolbar_page_html();
  // Each piece is searched for separately, so order and surrounding markup may change without
  // failing this test.
  for (const char* piece : {"id=\"tabs\" class=\"tabs\"",
                            "class=\"bar\"",
                            "id=\"back\" title=\"Back\">&#8592;",
                            "id=\"forward\" title=\"Forward\">&#8594;",
                            "id=\"reload\" title=\"Reload\">&#8635;",
                            "<form id=\"f\"",
                            "placeholder=\"Enter a host, vyr://host, or search\"",
                            "id=\"star\" title=\"Bookmark\">&#9734;",
                            "id=\"account\" title=\"Sign in with Kuvo\">&#9679;",
                            "id=\"menu\" title=\"Menu\">&#9776;",
                            "id=\"findbar\" class=\"findbar\"",
                            "placeholder=\"Find in page\"",
                            "id=\"flabel\" class=\"flabel\"",
                            "id=\"findprev\" title=\"Previous (Shift+Enter)\">&#8593;",
                            "id=\"findnext\" title=\"Next (Enter)\">&#8595;",
                            "id=\"findx\" title=\"Close (Esc)\">&#215;",
                            "--bg:#0e1120",
                            "--tabbg:#0b0d17",
                            "height:36px",
                            "height:48px",
                            "height:44px",
                            "width:280px"}) {
    EXPECT_NE(page.find(piece), std::string::npos) << piece;
  }
  // The toolbar embeds the same key-name function as the shortcut script, with its placeholder
  // already filled in.
  EXPECT_NE(page.find(key_name_function()), std::string::npos);
  EXPECT_EQ(page.find("__KEY_NAME__"), std::string::npos);
}

TEST(FindScripts, ExactTexts) {
  // The new-search script clears any selection first so the search does not continue from an
  // earlier match; errors from window.find are swallowed.
  EXPECT_EQ(find_new_search_script("Wo\"rd"),
            "(function(){try{var s=window.getSelection();if(s)s.removeAllRanges();window.find("
            "\"Wo\\\"rd\",false,false,true,false,true,false);}catch(e){}})();");
  // Searches forward, case-insensitive and wrapping around, including frames and without a dialog.
  EXPECT_EQ(
      find_next_script("w"),
      "(function(){try{window.find(\"w\",false,false,true,false,true,false);}catch(e){}})();");
  // The third argument of window.find is the backwards flag, and it is the only difference from
  // the next-match script.
  EXPECT_EQ(find_previous_script("w"),
            "(function(){try{window.find(\"w\",false,true,true,false,true,false);}catch(e){}})();");
  EXPECT_EQ(clear_selection_script(),
            "var s=window.getSelection&&window.getSelection();if(s)s.removeAllRanges();");
}

TEST(ToastScript, ExactText) {
  // The message is set through textContent, so markup shows as plain text. The toast fades in on
  // the next frame, starts fading out after 4200 ms and is removed 300 ms later. It attaches to
  // document.documentElement when there is no body.
  EXPECT_EQ(
      toast_script("<b>hi</b>"),
      "(function(){var d=document.createElement('div');d.textContent=\"<b>hi</b>\";d.style.cssText="
      "'position:fixed;top:14px;left:50%;transform:translateX(-50%);z-index:2147483647;background:"
      "#0e1120;color:#e6ebf4;border:1px solid rgba(129,140,248,.45);padding:10px "
      "16px;border-radius:10px;font:13px -apple-system,Segoe UI,Roboto,sans-serif;box-shadow:0 "
      "10px 34px rgba(0,0,0,.55);opacity:0;transition:opacity "
      ".25s';(document.body||document.documentElement).appendChild(d);requestAnimationFrame("
      "function(){d.style.opacity=1;});setTimeout(function(){d.style.opacity=0;setTimeout("
      "function(){d.remove();},300);},4200);})();");
}

TEST(ConsoleScripts, ExactTexts) {
  EXPECT_EQ(console_entry_script("vyr", "a\"b"),
            "window.__addEntry && window.__addEntry(\"vyr\",\"a\\\"b\");");
  // The entry kind for network lines is the fixed literal 'net' rather than a js_string argument.
  EXPECT_EQ(console_net_script("https://h/"),
            "window.__addEntry && window.__addEntry('net',\"https://h/\");");
  EXPECT_EQ(console_result_script(true, "3"),
            "window.__shellResult && window.__shellResult(true,\"3\");");
  EXPECT_EQ(console_result_script(false, "boom"),
            "window.__shellResult && window.__shellResult(false,\"boom\");");
  // The code is handed to eval as a js_string literal. The outcome is posted back as
  // console-result: followed by JSON with ok and value, using the error message on failure; the
  // wrapper ends without a semicolon.
  EXPECT_EQ(eval_wrapper("1+\"2\""),
            "(function(){try{var _r=eval(\"1+\\\"2\\\"\");window.ipc.postMessage('console-result:'+"
            "JSON.stringify({ok:true,value:String(_r)}));}catch(e){window.ipc.postMessage('console-"
            "result:'+JSON.stringify({ok:false,value:e.message}));}})()");
}

TEST(ConsolePage, HoldsItsViewsAndFunctions) {
  const std::string page(console_page_html());
  // Piece checks cover the four view labels, the ids of the views and of the shell input and
  // output, and the functions and globals that the console scripts call.
  for (const char* piece : {">Chronicle<",
                            ">Signals<",
                            ">Wire<",
                            ">Shell<",
                            "title=\"Clear\"",
                            "title=\"Close (F12)\"",
                            "id=\"cv\" class=\"view on\"",
                            "id=\"sv\" class=\"view\"",
                            "id=\"wv\" class=\"view\"",
                            "id=\"shv\" class=\"view\"",
                            "id=\"so\"",
                            "id=\"si\"",
                            "placeholder=\"Evaluate JavaScript in page&#8230;\"",
                            "function send(",
                            "function sw(",
                            "function mkEntry(",
                            "function clr(",
                            "window.__addEntry=",
                            "window.__shellResult=",
                            "function runRepl(",
                            "--bg:#080b14",
                            ".pill.out{background:rgba(52,211,153,.12);color:#34d399}"}) {
    EXPECT_NE(page.find(piece), std::string::npos) << piece;
  }
}

TEST(Instrumentation, IsOneSelfRunningFunction) {
  const std::string script(instrumentation_script());
  // rfind starting at position 0 checks that the script begins with the self-running function
  // opener.
  EXPECT_EQ(script.rfind("(function(){", 0), 0u);
  EXPECT_NE(script.find("'console-log:'"), std::string::npos);
  // The same text must appear inside the content-document script, so newly created pages carry the
  // instrumentation.
  EXPECT_NE(content_document_creation_script().find(script), std::string::npos);
}

}  // namespace
}  // namespace velmoran::pages
