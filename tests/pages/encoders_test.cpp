/*
 * Table-driven checks of the text encoders: escape_html for element text, escape_attr_text for
 * double-quoted attributes, js_attr_string for single-quoted script literals placed inside an HTML
 * attribute, and js_string for double-quoted script literals. Each row pins one input to its exact
 * output.
 */
#include <gtest/gtest.h>

#include <string>

#include "velmoran/encoders.hpp"

namespace velmoran {
namespace {

struct Case {
  std::string input;
  std::string expected;
};

TEST(EscapeHtml, ReplacesAmpersandAndAngleBracketsOnly) {
  const Case cases[] = {
      {"", ""},
      {"a < b > c & \"d\" 'e'", "a &lt; b &gt; c &amp; \"d\" 'e'"},
      {"&lt;", "&amp;lt;"},
      {"<<&&>>", "&lt;&lt;&amp;&amp;&gt;&gt;"},
      {"caf\xC3\xA9 \t\n", "caf\xC3\xA9 \t\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(escape_html(c.input), c.expected) << c.input;
}

TEST(EscapeAttrText, AlsoEscapesDoubleQuotes) {
  const Case cases[] = {
      {"", ""},
      {"x\"onerror=\"alert(1)", "x&quot;onerror=&quot;alert(1)"},
      {"a&b<c>'d'", "a&amp;b&lt;c&gt;'d'"},
      {"&quot;", "&amp;quot;"},
  };
  for (const auto& c : cases) EXPECT_EQ(escape_attr_text(c.input), c.expected) << c.input;
}

TEST(JsAttrString, EncodesEveryRowOfTheTable) {
  const Case cases[] = {
      {"", "''"},
      {"\t", "' '"},
      {"\n", "' '"},
      {"\r", "' '"},
      {"\"", "'&quot;'"},
      {"&", "'&amp;'"},
      {"'", "'\\''"},
      {"<", "'&lt;'"},
      {">", "'&gt;'"},
      {"\\", "'\\\\'"},
      {"it's", "'it\\'s'"},
      {"two\nwords", "'two words'"},
      {std::string("\x01\x1b\x7f", 3), std::string("'\x01\x1b\x7f'", 5)},
      {"\xC3\xA9\xE2\x80\xA8\xF0\x9F\x8C\x90", "'\xC3\xA9\xE2\x80\xA8\xF0\x9F\x8C\x90'"},
      {std::string("a\0b", 3), std::string("'a\0b'", 5)},
  };
  for (const auto& c : cases) EXPECT_EQ(js_attr_string(c.input), c.expected) << c.input;
  // The result is quote, i, t, backslash, quote, s, quote: seven characters.
  EXPECT_EQ(js_attr_string("it's").size(), 7u);
}

TEST(JsString, EncodesEveryRowOfTheTable) {
  const Case cases[] = {
      {"", "\"\""},
      {"\t", "\"\\t\""},
      {"\n", "\"\\n\""},
      {"\r", "\"\\r\""},
      {"\"", "\"\\\"\""},
      {"\\", "\"\\\\\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\x08", "\"\\u0008\""},
      {"\x0c", "\"\\u000c\""},
      {"\x1b", "\"\\u001b\""},
      {"\x1f", "\"\\u001f\""},
      {" ", "\" \""},
      {"\x7f", "\"\x7f\""},
      {"'</script>", "\"'</script>\""},
      {"\xC3\xA9\xE2\x80\xA8\xE2\x80\xA9\xF0\x9F\x8C\x90",
       "\"\xC3\xA9\xE2\x80\xA8\xE2\x80\xA9\xF0\x9F\x8C\x90\""},
  };
  for (const auto& c : cases) EXPECT_EQ(js_string(c.input), c.expected) << c.input;
  // One quote encodes as quote, backslash, quote, quote: four characters.
  EXPECT_EQ(js_string("\"").size(), 4u);
}

}  // namespace
}  // namespace velmoran
