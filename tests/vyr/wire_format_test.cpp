/*
 * Tests the VYR wire-format functions. read_metadata and read_response receive hand-built JSON
 * documents through parameterized accept and reject suites, and then through field-by-field checks
 * of one full document each. write_query output is compared byte for byte with the expected
 * compact body, and affiliate_url is checked against a table of attribution strings. The builder
 * helpers wrap a member list in the fixed envelope of each document, so each case spells out only
 * what differs. Each Case name serves as the gtest parameter name through the generator lambdas,
 * and as the printed value through PrintTo.
 */
#include <gtest/gtest.h>

#include "velmoran/vyr/wire_format.hpp"

namespace velmoran::vyr {
namespace {

// A member text (key and value), not a standalone object, so it can only be spliced into an object
// after a comma; it carries all three brand colours so that valid documents pass the brand checks.
const std::string brand = R"("brand":{"primary":"#111","secondary":"#222","accent":"#333"})";
// Ends without a trailing comma; callers append text that starts with ",capabilities..." to
// continue the member list.
const std::string site = R"("site":{"name":"Acme","description":"Tools",)" + brand + "}";

// The members must not start with a comma, because one already follows version; for example,
// metadata_with(site + ",\"capabilities\":[]") yields
// {"protocol":"VYR","version":"0.4","site":{...},"capabilities":[]}.
std::string metadata_with(const std::string& members) {
  return R"({"protocol":"VYR","version":"0.4",)" + members + "}";
}

// Inserts the text between the brackets as written, so an empty string gives "blocks":[] (the
// no_blocks case) and several blocks must be joined with commas by the caller.
std::string answer_with_blocks(const std::string& blocks) {
  return R"({"type":"answer","id":"q1","blocks":[)" + blocks + R"(],"suggestions":[]})";
}

// name is returned unchanged by the INSTANTIATE generator lambdas, so it must be a valid gtest
// parameter name made of letters, digits and underscores, and it must be unique within a suite.
struct Case {
  std::string name;
  std::string document;
};

// Found by argument-dependent lookup, so a failing parameterized test prints the case name instead
// of a byte dump of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GoodMetadata : public ::testing::TestWithParam<Case> {};
TEST_P(GoodMetadata, IsRead) {
  const auto metadata = read_metadata(GetParam().document);
  // gtest evaluates a streamed message only when the expectation fails, so error() is called only
  // on a result that holds an error.
  EXPECT_TRUE(metadata.has_value()) << metadata.error().describe();
}
// Accepted variations: unknown members at any depth are ignored, including inside brand and app,
// the optional logo and app may be null, and white space around the document is allowed.
INSTANTIATE_TEST_SUITE_P(
    Documents, GoodMetadata,
    ::testing::Values(
        Case{"plain", metadata_with(site + R"(,"capabilities":["a"],"response_types":["text"])")},
        Case{"empty_arrays", metadata_with(site + R"(,"capabilities":[],"response_types":[])")},
        Case{"extra_members_everywhere",
             R"({"ttl":5,"protocol":"VYR","version":"0.4","site":{"x":[1],"name":"A",)"
             R"("description":"B","brand":{"primary":"1","secondary":"2","accent":"3","more":{}}},)"
             R"("capabilities":[],"response_types":[],"app":{"url":"/app","extra":true}})"},
        Case{"null_optionals",
             R"({"protocol":"VYR","version":"0.4","site":{"name":"A","description":"B",)"
             R"("logo":null,)" +
                 brand + R"(},"capabilities":[],"response_types":[],"app":null})"},
        Case{"surrounding_white_space",
             " \n" + metadata_with(site + R"(,"capabilities":[],"response_types":[])") + "\n\t "}),
    [](const auto& info) { return info.param.name; });

class BadMetadata : public ::testing::TestWithParam<Case> {};
// Each document breaks exactly one rule, so a rejection cannot come from an unrelated defect in
// the same case.
TEST_P(BadMetadata, IsRejected) { EXPECT_FALSE(read_metadata(GetParam().document).has_value()); }
// Rejected: a missing required member, a required array that is null, a wrongly typed value, a
// repeated key at any depth (even inside an otherwise ignored member), content after the document,
// arrays used in place of objects, an app without url, invalid UTF-8, and a document that is
// empty, null or not JSON.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadMetadata,
    ::testing::Values(
        Case{"site_without_brand",
             metadata_with(
                 R"("site":{"name":"A","description":"B"},"capabilities":[],"response_types":[])")},
        Case{"brand_without_accent",
             metadata_with(R"("site":{"name":"A","description":"B","brand":{"primary":"1",)"
                           R"("secondary":"2"}},"capabilities":[],"response_types":[])")},
        Case{"without_response_types", metadata_with(site + R"(,"capabilities":[])")},
        Case{"null_required_array",
             metadata_with(site + R"(,"capabilities":null,"response_types":[])")},
        Case{"number_in_capabilities",
             metadata_with(site + R"(,"capabilities":[1],"response_types":[])")},
        Case{"number_for_string", R"({"protocol":1,"version":"0.4",)" + site +
                                      R"(,"capabilities":[],"response_types":[]})"},
        Case{"duplicate_top_level_member",
             metadata_with(site + R"(,"capabilities":[],"response_types":[],"version":"0.4")")},
        Case{"duplicate_nested_member",
             metadata_with(
                 R"("site":{"name":"A","description":"B","brand":{"primary":"1","primary":"1",)"
                 R"("secondary":"2","accent":"3"}},"capabilities":[],"response_types":[])")},
        Case{"duplicate_in_ignored_member",
             metadata_with(site + R"(,"capabilities":[],"response_types":[],"x":{"a":1,"a":2})")},
        Case{"trailing_characters",
             metadata_with(site + R"(,"capabilities":[],"response_types":[])") + " x"},
        Case{"two_documents",
             metadata_with(site + R"(,"capabilities":[],"response_types":[])") +
                 metadata_with(site + R"(,"capabilities":[],"response_types":[])")},
        Case{"positional_array", R"(["VYR","0.4",["A","B",null,["1","2","3"]],[],[],null])"},
        Case{"site_as_array",
             metadata_with(R"("site":["A","B",null,["1","2","3"]],"capabilities":[],)"
                           R"("response_types":[])")},
        Case{"app_without_url",
             metadata_with(site + R"(,"capabilities":[],"response_types":[],"app":{"title":"T"})")},
        Case{"app_not_object",
             metadata_with(site + R"(,"capabilities":[],"response_types":[],"app":"/app")")},
        Case{"logo_number", metadata_with(R"("site":{"name":"A","description":"B","logo":7,)" +
                                          brand + R"(},"capabilities":[],"response_types":[])")},
        Case{"invalid_utf8",
             metadata_with(std::string("\"site\":{\"name\":\"\xff\",") + R"("description":"B",)" +
                           brand + R"(},"capabilities":[],"response_types":[])")},
        Case{"empty", ""}, Case{"null_document", "null"}, Case{"not_json", "<html></html>"}),
    [](const auto& info) { return info.param.name; });

// Every wire member is read into the struct field of the same name, including the optional logo,
// both arrays in their original order, and the app object with its title.
TEST(ReadMetadata, KeepsEveryMember) {
  const auto metadata = read_metadata(
      R"({"protocol":"VYR","version":"0.4","site":{"name":"Acme","description":"Tools",)"
      R"("logo":"https://a/l.png","brand":{"primary":"#1","secondary":"#2","accent":"#3"}},)"
      R"("capabilities":["Hours?","Where?"],"response_types":["text","link"],)"
      R"("app":{"url":"/app","title":"App"}})");
  // ASSERT stops the test here, so the dereferences below never run on a result that holds an
  // error.
  ASSERT_TRUE(metadata.has_value()) << metadata.error().describe();
  EXPECT_EQ(metadata->protocol, "VYR");
  EXPECT_EQ(metadata->version, "0.4");
  EXPECT_EQ(metadata->site.name, "Acme");
  EXPECT_EQ(metadata->site.description, "Tools");
  EXPECT_EQ(metadata->site.logo, "https://a/l.png");
  EXPECT_EQ(metadata->site.brand.primary, "#1");
  EXPECT_EQ(metadata->site.brand.secondary, "#2");
  EXPECT_EQ(metadata->site.brand.accent, "#3");
  EXPECT_EQ(metadata->capabilities, (std::vector<std::string>{"Hours?", "Where?"}));
  EXPECT_EQ(metadata->response_types, (std::vector<std::string>{"text", "link"}));
  // Required before app-> is dereferenced on the next lines.
  ASSERT_TRUE(metadata->app.has_value());
  EXPECT_EQ(metadata->app->url, "/app");
  EXPECT_EQ(metadata->app->title, "App");
}

// The checks search for a substring, so the wording around the member name can change without
// breaking the test.
TEST(ReadMetadata, ReasonNamesTheProblem) {
  const auto missing = read_metadata(metadata_with(site + R"(,"capabilities":[])"));
  ASSERT_FALSE(missing.has_value());
  // find returns npos when the text is absent, so EXPECT_NE asserts that the missing member is
  // named.
  EXPECT_NE(missing.error().message().find("response_types"), std::string::npos);

  const auto duplicate = read_metadata(
      metadata_with(site + R"(,"capabilities":[],"response_types":[],"protocol":"x")"));
  ASSERT_FALSE(duplicate.has_value());
  EXPECT_NE(duplicate.error().message().find("duplicate field `protocol`"), std::string::npos);
}

class GoodAnswer : public ::testing::TestWithParam<Case> {};
TEST_P(GoodAnswer, IsRead) {
  const auto answer = read_response(GetParam().document);
  EXPECT_TRUE(answer.has_value()) << answer.error().describe();
}
// Accepted variations: kind may come after the other members, unknown members are ignored, price
// is read as a string, and a block whose kind is unknown is accepted whatever its members hold.
// "Text" is not "text", so its numeric text member is not checked.
INSTANTIATE_TEST_SUITE_P(
    Documents, GoodAnswer,
    ::testing::Values(
        Case{"no_blocks", answer_with_blocks("")},
        Case{"intent_null",
             R"({"type":"answer","id":"q1","intent":null,"blocks":[],"suggestions":[]})"},
        Case{"kind_last", answer_with_blocks(R"({"text":"hi","kind":"text"})")},
        Case{"extra_member_in_block",
             answer_with_blocks(R"({"kind":"text","text":"hi","score":3})")},
        Case{"price_as_string",
             answer_with_blocks(R"({"kind":"product","name":"P","url":"/p","price":"9.90"})")},
        Case{"unknown_kind_with_members",
             answer_with_blocks(R"({"kind":"map","lat":1.5,"lng":[2],"layers":{"a":null}})")},
        Case{"wrongly_typed_member_of_unknown", answer_with_blocks(R"({"kind":"Text","text":5})")}),
    [](const auto& info) { return info.param.name; });

class BadAnswer : public ::testing::TestWithParam<Case> {};
// No message is streamed on failure, because a document that is wrongly accepted has no error to
// describe.
TEST_P(BadAnswer, IsRejected) { EXPECT_FALSE(read_response(GetParam().document).has_value()); }
// Rejected: a missing blocks or suggestions array; a kind that is missing, null, numeric or
// repeated; any repeated member; a block that is not an object; a numeric price; a known kind
// without its required member or with a wrongly typed one; a bad intent or suggestion; a trailing
// comma; and a positional document. Several cases use "type":"a", so each rejection comes only
// from the listed defect.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadAnswer,
    ::testing::Values(
        Case{"without_suggestions", R"({"type":"answer","id":"q1","blocks":[]})"},
        Case{"without_blocks", R"({"type":"answer","id":"q1","suggestions":[]})"},
        Case{"block_without_kind",
             answer_with_blocks(R"({"kind":"text","text":"ok"},{"text":"no kind"})")},
        Case{"kind_null", answer_with_blocks(R"({"kind":null,"text":"x"})")},
        Case{"kind_number", answer_with_blocks(R"({"kind":1,"text":"x"})")},
        Case{"kind_twice", answer_with_blocks(R"({"kind":"text","text":"x","kind":"text"})")},
        Case{"member_twice", answer_with_blocks(R"({"kind":"text","text":"x","text":"y"})")},
        Case{"block_is_string", answer_with_blocks(R"("text")")},
        Case{"block_positional", answer_with_blocks(R"(["text","hi"])")},
        Case{"price_number",
             answer_with_blocks(R"({"kind":"product","name":"P","url":"/p","price":9.9})")},
        Case{"link_without_url", answer_with_blocks(R"({"kind":"link","label":"L"})")},
        Case{"location_without_formatted",
             answer_with_blocks(R"({"kind":"location","name":"Shop"})")},
        Case{"sponsored_without_sponsor", answer_with_blocks(R"({"kind":"sponsored","text":"t"})")},
        Case{"form_label_number", answer_with_blocks(R"({"kind":"form","label":1,"url":"/f"})")},
        Case{"intent_number",
             R"({"type":"answer","id":"q1","intent":3,"blocks":[],"suggestions":[]})"},
        Case{"suggestion_number", R"({"type":"a","id":"q1","blocks":[],"suggestions":[1]})"},
        Case{"trailing_comma", R"({"type":"a","id":"q1","blocks":[],"suggestions":[],})"},
        Case{"positional_document", R"(["answer","q1",null,[],[]])"}),
    [](const auto& info) { return info.param.name; });

// One block for each known kind, in order, followed by an empty kind that maps to Unknown, which
// makes nine blocks. std::get throws bad_variant_access if a block was read as a different
// alternative, and that throw fails the test.
TEST(ReadResponse, ReadsEveryVariant) {
  const auto answer = read_response(
      R"({"type":"answer","id":"q9","intent":"shop","blocks":[)"
      R"({"kind":"text","text":"T"},)"
      R"({"kind":"link","label":"L","url":"https://l","description":"D"},)"
      R"({"kind":"contact_card","name":"N","phone":"+1","phone_display":"1","url":"u","address":"A"},)"
      R"({"kind":"location","formatted":"F","name":"N","street":"S","city":"C","state":"ST",)"
      R"("zip":"Z","country":"CO"},)"
      R"({"kind":"suggestion","text":"Next?","url":null},)"
      R"({"kind":"form","label":"Book","url":"/book","hint":"H"},)"
      R"({"kind":"sponsored","sponsor":"SP","text":"Buy"},)"
      R"({"kind":"product","name":"P","url":"/p","price":"1","currency":"EUR","description":"D",)"
      R"("image":"i.png","attribution":"vyr-aff:x"},)"
      R"({"kind":"","text":"ignored"}],"suggestions":["More"]})");
  ASSERT_TRUE(answer.has_value()) << answer.error().describe();
  EXPECT_EQ(answer->type, "answer");
  EXPECT_EQ(answer->id, "q9");
  EXPECT_EQ(answer->intent, "shop");
  EXPECT_EQ(answer->suggestions, std::vector<std::string>{"More"});
  // ASSERT keeps the indexing below, up to blocks[8], in range.
  ASSERT_EQ(answer->blocks.size(), 9u);

  EXPECT_EQ(std::get<Text>(answer->blocks[0]).text, "T");
  const auto& link = std::get<Link>(answer->blocks[1]);
  EXPECT_EQ(link.label, "L");
  EXPECT_EQ(link.url, "https://l");
  EXPECT_EQ(link.description, "D");
  const auto& card = std::get<ContactCard>(answer->blocks[2]);
  EXPECT_EQ(card.name, "N");
  EXPECT_EQ(card.phone, "+1");
  EXPECT_EQ(card.phone_display, "1");
  EXPECT_EQ(card.url, "u");
  EXPECT_EQ(card.address, "A");
  const auto& location = std::get<Location>(answer->blocks[3]);
  EXPECT_EQ(location.formatted, "F");
  EXPECT_EQ(location.name, "N");
  EXPECT_EQ(location.street, "S");
  EXPECT_EQ(location.city, "C");
  EXPECT_EQ(location.state, "ST");
  EXPECT_EQ(location.zip, "Z");
  EXPECT_EQ(location.country, "CO");
  const auto& suggestion = std::get<Suggestion>(answer->blocks[4]);
  EXPECT_EQ(suggestion.text, "Next?");
  // An explicit null url is read as an empty optional, the same as a missing member.
  EXPECT_FALSE(suggestion.url.has_value());
  const auto& form = std::get<Form>(answer->blocks[5]);
  EXPECT_EQ(form.label, "Book");
  EXPECT_EQ(form.url, "/book");
  EXPECT_EQ(form.hint, "H");
  const auto& sponsored = std::get<Sponsored>(answer->blocks[6]);
  EXPECT_EQ(sponsored.sponsor, "SP");
  EXPECT_EQ(sponsored.text, "Buy");
  // Neither url nor label is present in the sponsored block, so both stay empty.
  EXPECT_FALSE(sponsored.url.has_value());
  EXPECT_FALSE(sponsored.label.has_value());
  const auto& product = std::get<Product>(answer->blocks[7]);
  EXPECT_EQ(product.name, "P");
  EXPECT_EQ(product.url, "/p");
  EXPECT_EQ(product.price, "1");
  EXPECT_EQ(product.currency, "EUR");
  EXPECT_EQ(product.description, "D");
  EXPECT_EQ(product.image, "i.png");
  EXPECT_EQ(product.attribution, "vyr-aff:x");
  // An empty kind string does not match any known kind, so the block falls through to Unknown.
  EXPECT_TRUE(std::holds_alternative<Unknown>(answer->blocks[8]));
}

// The type "a" is accepted, which shows that read_response does not restrict the type value to
// "answer".
TEST(ReadResponse, MissingAndNullIntentBothMeanNone) {
  const auto missing = read_response(R"({"type":"a","id":"q1","blocks":[],"suggestions":[]})");
  const auto null =
      read_response(R"({"type":"a","id":"q1","intent":null,"blocks":[],"suggestions":[]})");
  ASSERT_TRUE(missing.has_value());
  ASSERT_TRUE(null.has_value());
  EXPECT_FALSE(missing->intent.has_value());
  EXPECT_FALSE(null->intent.has_value());
}

// Only input is set. The written body still carries id "q1" and the client and language context,
// with members in this fixed order and no white space.
TEST(WriteQuery, IsTheExactCompactDocument) {
  const auto body = write_query(VyrQuery{.input = "Hi"});
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(
      *body,
      R"({"type":"query","id":"q1","input":"Hi","context":{"client":"Velmoran","language":"en-US"}})");
  // The length check, 90 bytes counted from the literal above, would also catch a difference the
  // string comparison message could hide, such as an invisible trailing byte.
  EXPECT_EQ(body->size(), 90u);
}

TEST(WriteQuery, EscapesTheStandardWay) {
  const auto body = write_query(VyrQuery{
      .input = std::string("\"\\\b\f\n\r\t\x01\x1f\x7f/ \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") +
               std::string(1, '\0')});
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, std::string(R"({"type":"query","id":"q1","input":")") +
                       R"(\"\\\b\f\n\r\t\u0001\u001f)" +
                       "\x7f/ \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" +
                       R"(\u0000","context":{"client":"Velmoran","language":"en-US"}})");
}

TEST(WriteQuery, TextThatIsNotUtf8CannotBeWritten) {
  // The lone 0xff byte is not valid UTF-8, so the writer returns an error instead of emitting the
  // byte.
  EXPECT_FALSE(write_query(VyrQuery{.input = "bad \xff byte"}).has_value());
}

// A nullopt attribution means the product had none, and the url must come back unchanged.
struct AffiliateCase {
  std::string url;
  std::optional<std::string> attribution;
  std::string expected;
};

class AffiliateUrl : public ::testing::TestWithParam<AffiliateCase> {};
TEST_P(AffiliateUrl, TagsOnlyRealCodes) {
  EXPECT_EQ(affiliate_url(GetParam().url, GetParam().attribution), GetParam().expected);
}
// Only the exact lowercase prefix "vyr-aff:" tags a url. The code after the prefix is trimmed of
// ASCII and Unicode white space (em space, no-break space), and an empty result leaves the url
// untouched. A non-empty code is appended as vyr_aff, after "?" or, when a query is already
// present, after "&"; inner text such as "a b" or "x&y" is kept as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, AffiliateUrl,
    ::testing::Values(AffiliateCase{"https://s/p/7", std::nullopt, "https://s/p/7"},
                      AffiliateCase{"https://s/p/7", "vyr-aff: abc ", "https://s/p/7?vyr_aff=abc"},
                      AffiliateCase{"https://s/p?id=7", "vyr-aff:abc",
                                    "https://s/p?id=7&vyr_aff=abc"},
                      AffiliateCase{"https://s/p/7", "vyr-aff:", "https://s/p/7"},
                      AffiliateCase{"https://s/p/7", "vyr-aff:  \t", "https://s/p/7"},
                      AffiliateCase{"https://s/p/7", "VYR-AFF:abc", "https://s/p/7"},
                      AffiliateCase{"https://s/p/7", "vyr-af", "https://s/p/7"},
                      AffiliateCase{"https://s/p/7", "partner:abc", "https://s/p/7"},
                      AffiliateCase{"https://s/p/7", "vyr-aff:a b", "https://s/p/7?vyr_aff=a b"},
                      AffiliateCase{"https://s/p/7", "vyr-aff:\xE2\x80\x83x&y\xC2\xA0",
                                    "https://s/p/7?vyr_aff=x&y"}));

}  // namespace
}  // namespace velmoran::vyr
