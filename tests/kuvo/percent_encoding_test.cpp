/*
 * Pins down percent_encode, which escapes every byte except unreserved ASCII using uppercase hex.
 * It also pins down its inverse percent_decode, which turns %XX and + back into bytes, leaves
 * malformed escapes as they stand and replaces invalid UTF-8.
 */
#include "velmoran/kuvo/percent_encoding.hpp"

#include <gtest/gtest.h>

namespace velmoran::kuvo {
namespace {

TEST(PercentEncode, KeepsOnlyUnreservedBytes) {
  EXPECT_EQ(percent_encode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(percent_encode("http://localhost:8765/callback"),
            "http%3A%2F%2Flocalhost%3A8765%2Fcallback");
  EXPECT_EQ(percent_encode("openid profile email"), "openid%20profile%20email");
  EXPECT_EQ(percent_encode("+&=%*"), "%2B%26%3D%25%2A");
  EXPECT_EQ(percent_encode("\xC3\xA9"), "%C3%A9");
  // Built with an explicit length so that the NUL byte is part of the input.
  EXPECT_EQ(percent_encode(std::string("\0\xFF", 2)), "%00%FF");
}

struct DecodeCase {
  std::string input;
  std::string decoded;
};

void PrintTo(const DecodeCase& decode, std::ostream* out) { *out << '"' << decode.input << '"'; }

class PercentDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecode, Decodes) { EXPECT_EQ(percent_decode(GetParam().input), GetParam().decoded); }

// "%4" and "%zz1" lack two hex digits after the % and stay literal. In "%%41" the first % is kept
// and the %41 after it is decoded. Lowercase hex digits decode as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentDecode,
    testing::Values(DecodeCase{"plain", "plain"}, DecodeCase{"a%20b", "a b"},
                    DecodeCase{"a+b", "a b"}, DecodeCase{"%2B", "+"}, DecodeCase{"%2f%2F", "//"},
                    DecodeCase{"100%", "100%"}, DecodeCase{"%4", "%4"}, DecodeCase{"%zz1", "%zz1"},
                    DecodeCase{"%%41", "%A"}, DecodeCase{"%C3%A9", "\xC3\xA9"},
                    // Bytes that are not UTF-8 become U+FFFD, one per maximal bad subpart.
                    DecodeCase{"%FF", "\xEF\xBF\xBD"}, DecodeCase{"a%C3", "a\xEF\xBF\xBD"},
                    DecodeCase{"%E2%82x", "\xEF\xBF\xBDx"},
                    DecodeCase{"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    DecodeCase{"%F0%9F%98%80", "\xF0\x9F\x98\x80"}, DecodeCase{"", ""}));

}  // namespace
}  // namespace velmoran::kuvo
