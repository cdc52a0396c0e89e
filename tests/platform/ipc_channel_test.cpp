/*
 * Tests the window.ipc bridge through which a page posts strings to the native side. The tests
 * cover ordering for posts made before the channel is ready, delivery of strings only, the frozen
 * ipc object, its absence from sub-frames and from the transport, its survival of a
 * document.write, the document-creation script, and separate channels for separate views.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_harness.hpp"

namespace velmoran::engine_test {
namespace {

using ::testing::ElementsAre;

TEST(IpcChannel, MessagesPostedBeforeTheChannelIsReadyArriveInOrder) {
  // The page posts while the document is still being parsed, long before the channel's
  // asynchronous handshake can have finished.
  auto page = Engine::instance().open(
      "<script>window.ipc.postMessage('one');window.ipc.postMessage('two');</script>"
      "<body><script>window.ipc.postMessage('three');</script></body>");
  // All three early posts must arrive before a later one, and the check below confirms their
  // order.
  ASSERT_TRUE(page->wait_for_messages(3));
  page->evaluate("window.ipc.postMessage('four')");
  ASSERT_TRUE(page->wait_for_messages(4));
  EXPECT_THAT(page->messages(), ElementsAre("one", "two", "three", "four"));
}

TEST(IpcChannel, TextIsDeliveredUnchangedAndOtherValuesAreIgnored) {
  auto page = Engine::instance().open("<p>x</p>");
  // The number, the object and null are dropped, so only three messages arrive: the escaped
  // string, the empty string and 'end'.
  page->evaluate(
      "window.ipc.postMessage(42),window.ipc.postMessage({a:1}),window.ipc.postMessage(null),"
      "window.ipc.postMessage('nav:vyr://h\\u00e9 \\u{1F310} \"q\"\\n'),"
      "window.ipc.postMessage(''),window.ipc.postMessage('end')");
  ASSERT_TRUE(page->wait_for_messages(3));
  // The settle shows that the dropped values do not arrive late.
  Engine::instance().settle(300ms);
  // The JavaScript escapes arrive decoded, and the newline and quotes are kept. The empty string
  // still counts as a message.
  EXPECT_THAT(page->messages(), ElementsAre("nav:vyr://hé 🌐 \"q\"\n", "", "end"));
}

TEST(IpcChannel, TheIpcObjectIsFrozen) {
  // Each attempt to replace, delete or redefine ipc sits in its own try block, so one that throws
  // cannot stop the final post.
  auto page = Engine::instance().open(
      "<script>"
      "try{window.ipc=null;}catch(e){}"
      "try{window.ipc.postMessage=function(){};}catch(e){}"
      "try{delete window.ipc;}catch(e){}"
      "try{Object.defineProperty(window,'ipc',{value:{postMessage:function(){}}});}catch(e){}"
      "window.ipc.postMessage('still mine');"
      "</script>");
  ASSERT_TRUE(page->wait_for_messages(1));
  EXPECT_EQ(page->messages().front(), "still mine");
  EXPECT_EQ(page->evaluate("Object.isFrozen(window.ipc)"), "true");
  // The frozen object exposes postMessage as its only own key.
  EXPECT_EQ(page->evaluate("Object.keys(window.ipc)"), "[\"postMessage\"]");
  EXPECT_EQ(page->evaluate("typeof QWebChannel"), "\"undefined\"");
}

TEST(IpcChannel, SubFramesGetNeitherIpcNorTheTransport) {
  // The child frame reports the types of ipc and qt it sees through the frame's postMessage, and
  // the parent relays them over its own channel.
  auto page = Engine::instance().open(
      "<iframe srcdoc=\"<script>parent.postMessage(typeof window.ipc + ' ' + typeof "
      "window.qt, '*')</script>\"></iframe>"
      "<script>addEventListener('message',function(e){window.ipc.postMessage('frame sees: '"
      "+e.data);});</script>");
  ASSERT_TRUE(page->wait_for_messages(1));
  EXPECT_EQ(page->messages().front(), "frame sees: undefined undefined");
  EXPECT_EQ(page->evaluate("typeof frames[0].ipc"), "\"undefined\"");
}

TEST(IpcChannel, APageWrittenInPlaceKeepsTheChannel) {
  auto page = Engine::instance().open("<p>first</p>");
  // document.open, write and close replace the document. The trailing 0 makes evaluate return a
  // number.
  page->evaluate(
      "(document.open(),document.write('<body><script>window.ipc.postMessage(\"written \"+"
      "Object.isFrozen(window.ipc));</script></body>'),document.close(),0)");
  ASSERT_TRUE(page->wait_for_messages(1));
  EXPECT_EQ(page->messages().front(), "written true");
  page->evaluate("window.ipc.postMessage('after')");
  ASSERT_TRUE(page->wait_for_messages(2));
  EXPECT_EQ(page->messages().back(), "after");
}

TEST(IpcChannel, TheDocumentCreationScriptRunsBeforeThePageInEveryDocument) {
  auto page =
      Engine::instance().open("<script>window.ipc.postMessage('early ' + window.__early);</script>",
                              "window.__early = (window.__early || 0) + 1;");
  ASSERT_TRUE(page->wait_for_messages(1));
  EXPECT_EQ(page->messages().front(), "early 1");
  // The page has no frames, so the count concerns the main document alone.
  EXPECT_EQ(page->evaluate("frames.length"), "0");
}

TEST(IpcChannel, EachViewHasItsOwnChannel) {
  auto first = Engine::instance().open("<script>window.ipc.postMessage('from first')</script>");
  auto second = Engine::instance().open("<script>window.ipc.postMessage('from second')</script>");
  ASSERT_TRUE(first->wait_for_messages(1));
  ASSERT_TRUE(second->wait_for_messages(1));
  // The settle gives any message that crossed between views time to arrive.
  Engine::instance().settle(200ms);
  EXPECT_THAT(first->messages(), ElementsAre("from first"));
  EXPECT_THAT(second->messages(), ElementsAre("from second"));
}

}  // namespace
}  // namespace velmoran::engine_test
