/*
 * Builds the small self-contained HTML page that the browser tab shows after the redirect. Title
 * and message are HTML-escaped before they are inserted, and the style is inlined, so the page
 * needs no further requests.
 */
#include "velmoran/kuvo/answer_page.hpp"

#include "velmoran/encoders.hpp"

namespace velmoran::kuvo {
namespace {

constexpr std::string_view answer_page_style =
    "html,body{height:100%;margin:0}body{display:flex;align-items:center;justify-content:"
    "center;background:#07080f;color:#e6ebf4;font:16px/1.6 -apple-system,Segoe "
    "UI,Roboto,sans-serif}.c{text-align:center;max-width:420px;padding:32px}h1{font-size:22px;"
    "margin:0 0 10px;background:linear-gradient(90deg,#818cf8,#22d3ee);-webkit-background-clip:"
    "text;background-clip:text;color:transparent}p{color:#9aa4b2;margin:0}";

}  // namespace

std::string answer_page_html(std::string_view title, std::string_view message) {
  // Escaped once and used twice, as the tab title and as the heading; e.g. "Signed in" gives both
  // <title>Signed in</title> and <h1>Signed in</h1>.
  const std::string escaped_title = escape_html(title);
  std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
  page += escaped_title;
  page += "</title><style>";
  page += answer_page_style;
  page += "</style></head><body><div class=\"c\"><h1>";
  page += escaped_title;
  page += "</h1><p>";
  page += escape_html(message);
  page += "</p></div></body></html>";
  return page;
}

}  // namespace velmoran::kuvo
