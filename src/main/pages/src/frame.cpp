#include "velmoran/pages/frame.hpp"

#include "velmoran/encoders.hpp"
#include "velmoran/pages/shortcuts.hpp"

namespace velmoran::pages {

// Pages are written in place into the same window again and again, so their scripts declare
// nothing with const or let: a second top-level declaration of the same name would be a
// SyntaxError that keeps the whole script from running.
std::string internal_page_html(std::string_view body) {
  std::string page;
  page.reserve(page_theme_css().size() + internal_page_css().size() + body.size() + 400);
  page += "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>";
  page += page_theme_css();
  page += internal_page_css();
  page += "</style></head>\n<body><div class=\"wrap\">";
  page += body;
  page +=
      "</div>\n<script>var send=m=>window.ipc.postMessage(m);function openUrl(u){send('open:'+u);"
      "}</script>\n</body></html>";
  return page;
}

std::string write_in_place_script(std::string_view page) {
  return "document.open();document.write(" + js_string(page) + ");document.close();" +
         shortcut_key_script();
}

}  // namespace velmoran::pages
