#include "velmoran/encoders.hpp"

namespace velmoran {

// Overview: builds escaped copies of text for HTML and script, one byte at a time, each output
// starting as an empty string sized for the input plus about one eighth. Bytes not named in a
// switch are copied as they are, so UTF-8 multi-byte sequences pass through whole. The four
// functions do not call each other; escape_attr_text repeats the escape_html cases and adds the
// double quote. Example: escape_html("a<b&c") gives "a&lt;b&amp;c".
std::string escape_html(std::string_view text) {
  std::string out;
  // The extra eighth is only a capacity guess; a text made entirely of "&" still works, with
  // regrowth.
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string escape_attr_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The HTML parser decodes entities in the attribute before the script runs, so "&quot;" and
// "&amp;" become a plain quote and ampersand inside the single-quoted literal. Backslash and
// single quote are escaped for the script itself. Example: it's becomes 'it\'s'.
std::string js_attr_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2 + text.size() / 8);
  out += '\'';
  for (char c : text) {
    switch (c) {
      case '\t':
      case '\n':
      case '\r':
        out += ' ';
        break;
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "\\'";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  out += '\'';
  return out;
}

std::string js_string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2 + text.size() / 8);
  out += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace velmoran
