/*
 * Pins the HTML frame and the shared scripts used by internal and vyr pages. internal_page_html
 * and vyr_page_html wrap a body in a fixed document with the theme CSS and a small script that
 * posts messages over window.ipc. The shortcut script, the in-place rewrite script and the
 * content-document script share one key-name function. Frame texts are compared exactly, so edits
 * to the templates must update these strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "velmoran/encoders.hpp"
#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/shortcuts.hpp"
#include "velmoran/pages/vyr_pages.hpp"

namespace velmoran::pages {
namespace {

TEST(InternalPageHtml, WrapsTheBodyInTheExactFrame) {
  const std::string expected =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>" +
      std::string(page_theme_css()) + std::string(internal_page_css()) +
      "</style></head>\n<body><div class=\"wrap\"><p>B & \"</p></div>\n"
      "<script>var send=m=>window.ipc.postMessage(m);function openUrl(u){send('open:'+u);}"
      "</script>\n</body></html>";
  // The body is inserted verbatim, with its ampersand and quote unescaped; escaping is left to the
  // caller.
  EXPECT_EQ(internal_page_html("<p>B & \"</p>"), expected);
}

TEST(Theme, DefinesTheSettledCustomProperties) {
  const std::string theme(page_theme_css());
  for (const char* property :
       {"--bg:#07080f", "--fg:#e6ebf4", "--muted:#9aa4b2", "--indigo:#818cf8", "--cyan:#22d3ee",
        "--panel:#0d101d", "--line:rgba(129,140,248,.18)", "--field:#0b0f1e",
        "max-width:760px;margin:0 auto;padding:40px 28px 80px",
        "font:15px/1.6 -apple-system,Segoe UI,Roboto,sans-serif"}) {
    EXPECT_NE(theme.find(property), std::string::npos) << property;
  }
  // Neither stylesheet may contain a closing style tag, since each is pasted inside a style
  // element.
  EXPECT_EQ(theme.find("</style"), std::string::npos);
  EXPECT_EQ(std::string(internal_page_css()).find("</style"), std::string::npos);
}

TEST(WriteInPlaceScript, WritesThePageThenReinstallsTheShortcutHandler) {
  const std::string page = "<p>\"x\"\n</p>";
  // The page passes through js_string, and the shortcut script follows document.close so the key
  // handler is installed on the rewritten document.
  EXPECT_EQ(write_in_place_script(page),
            "document.open();document.write(\"<p>\\\"x\\\"\\n</p>\");document.close();" +
                shortcut_key_script());
}

TEST(ShortcutKeyScript, SharesTheKeyNameFunctionAndUsesTheGuardedGlobal) {
  const std::string script = shortcut_key_script();
  EXPECT_NE(script.find(key_name_function()), std::string::npos);
  // The key-name function's placeholder must already be filled in, not left in the script.
  EXPECT_EQ(script.find("__KEY_NAME__"), std::string::npos);
  EXPECT_NE(script.find("removeEventListener('keydown',w.__vyrKh,true)"), std::string::npos);
  EXPECT_NE(script.find("addEventListener('keydown',w.__vyrKh,true)"), std::string::npos);
  // The content-document script must start with the shortcut script followed by exactly one line
  // feed.
  EXPECT_EQ(content_document_creation_script().substr(0, script.size() + 1), script + "\n");
}

TEST(AskForm, IsTheFixedText) {
  EXPECT_EQ(ask_form(),
            "<form class=\"ask\" onsubmit=\"return ask(event)\">\n"
            "         <input id=\"q\" placeholder=\"Ask __HOST__ a question\xE2\x80\xA6\" "
            "autocomplete=\"off\" spellcheck=\"false\">\n"
            "         <button type=\"submit\">Send</button>\n"
            "       </form>");
  // The 210 counts bytes, with the ellipsis taking three; the __HOST__ marker is left for
  // vyr_page_html to replace.
  EXPECT_EQ(ask_form().size(), 210u);
}

// Only the theme CSS is included, and body text outside the markers, such as "<c", stays
// unescaped.
TEST(VyrPageHtml, FillsTheFrameAndReplacesEveryHostMarker) {
  const std::string expected =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>" +
      std::string(page_theme_css()) +
      "</style></head>\n<body><div class=\"wrap\"><p>a&quot;b<c</p><i>a&quot;b<c</i></div>\n"
      "<script>\n"
      "  var send = m => window.ipc.postMessage(m);\n"
      "  function ask(e){ e.preventDefault(); const i=document.getElementById('q'); const "
      "v=i.value.trim(); if(v){ send('ask:'+v); } return false; }\n"
      "  function askText(t){ send('ask:'+t); }\n"
      "  function openUrl(u){ send('open:'+u); }\n"
      "</script></body></html>";
  // The host is attribute-escaped: "<" becomes "&lt;", the quote "&quot;".
  EXPECT_EQ(vyr_page_html("a\"b", "<p>__HOST__<c</p><i>__HOST__<c</i>"), expected);
  // The ampersand and the angle bracket in one host must both come out escaped in the replaced
  // marker.
  EXPECT_NE(vyr_page_html("x&<y", "__HOST__").find("x&amp;&lt;y"), std::string::npos);
}

}  // namespace
}  // namespace velmoran::pages
