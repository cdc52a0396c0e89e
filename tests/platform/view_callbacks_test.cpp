/*
 * Each test starts a TestWebServer and opens a view on its front page, then checks what the view
 * reports back: navigations, loads, refused new windows and downloads. Further tests check that
 * bounds, visibility and focus reach the widget, that eval does not wait, and that clearing
 * browsing data removes cookies.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QWebEngineView>

#include "engine_harness.hpp"
#include "platform/qt/web_view.hpp"
#include "test_web_server.hpp"

namespace velmoran::engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string read_file(const std::filesystem::path& path) {
  // The file is read in binary mode so its size can be compared byte for byte with what the server
  // sent.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t count(const std::vector<std::string>& list, const std::string& value) {
  return static_cast<std::size_t>(std::count(list.begin(), list.end(), value));
}

class ViewCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = Engine::instance().open("", "", server_.url("/"));
    // Wait for the channel too, so clicks run in a settled page.
    page_->evaluate("1");
  }

  Engine& engine() { return Engine::instance(); }

  // server_ is declared before page_, so it is built first and destroyed only after the page is
  // gone.
  TestWebServer server_;
  std::unique_ptr<PageUnderTest> page_;
};

TEST_F(ViewCallbacks, OnlyMainFrameNavigationsAndLoadsAreReported) {
  // The iframe's /frame load is not reported, because only the main frame counts.
  EXPECT_THAT(page_->reports().navigations, ElementsAre(server_.url("/")));
  EXPECT_THAT(page_->reports().loads, ElementsAre(server_.url("/")));

  ASSERT_TRUE(page_->click("#next"));
  ASSERT_TRUE(page_->wait_for_loads(2));
  EXPECT_THAT(page_->reports().navigations, ElementsAre(server_.url("/"), server_.url("/next")));
  EXPECT_THAT(page_->reports().loads, ElementsAre(server_.url("/"), server_.url("/next")));

  // Loading /popup directly is reported like any other main-frame navigation.
  page_->view().load_url(server_.url("/popup"));
  ASSERT_TRUE(page_->wait_for_loads(3));
  EXPECT_EQ(page_->reports().navigations.back(), server_.url("/popup"));
  EXPECT_EQ(page_->reports().loads.back(), server_.url("/popup"));
}

TEST_F(ViewCallbacks, AFailedLoadIsStillReportedAsFinished) {
  // Nothing listens on port 1, so this load fails but is still reported.
  page_->view().load_url("http://127.0.0.1:1/nothing-listens");
  ASSERT_TRUE(page_->wait_for_loads(2));
  EXPECT_EQ(page_->reports().loads.back(), "http://127.0.0.1:1/nothing-listens");
}

TEST_F(ViewCallbacks, NewWindowRequestsAreReportedAndRefused) {
  // A target=_blank link and window.open are both reported as new-window requests.
  ASSERT_TRUE(page_->click("#popup"));
  ASSERT_TRUE(engine().wait_until([&] { return page_->reports().new_windows.size() == 1; }));
  ASSERT_TRUE(page_->click("#opener"));
  ASSERT_TRUE(engine().wait_until([&] { return page_->reports().new_windows.size() == 2; }));
  engine().settle();
  EXPECT_THAT(page_->reports().new_windows,
              ElementsAre(server_.url("/popup"), server_.url("/opened")));
  // No window was opened and the page stays where it was.
  EXPECT_THAT(page_->reports().navigations, ElementsAre(server_.url("/")));
  EXPECT_EQ(page_->evaluate_text("location.pathname"), "/");
}

TEST_F(ViewCallbacks, ADownloadIsSavedWhereProposedAndDoesNotCountAsALoad) {
  ASSERT_TRUE(page_->click("#file"));
  ASSERT_TRUE(engine().wait_until([&] {
    // The download counts as finished once ok has a value.
    return !page_->reports().downloads.empty() && page_->reports().downloads[0].ok.has_value();
  }));
  const Download& download = page_->reports().downloads[0];
  EXPECT_EQ(download.url, server_.url("/file.bin"));
  EXPECT_EQ(download.ok, true);
  const std::filesystem::path path(download.path);
  EXPECT_EQ(path.filename(), "report.bin");
  // The file is saved in the engine's downloads folder under the name from Content-Disposition,
  // with every byte present.
  EXPECT_EQ(path.parent_path(), engine().downloads_folder());
  EXPECT_EQ(read_file(path).size(), TestWebServer::download_size);

  engine().settle();
  EXPECT_EQ(page_->reports().downloads.size(), 1u);
  // The engine ends the navigation that became the download as a failed load: that must not
  // reach the shell as a page load, nor start a second navigation.
  EXPECT_THAT(page_->reports().loads, ElementsAre(server_.url("/")));
  // Its start was reported once, before the engine could know the answer is a file.
  EXPECT_EQ(count(page_->reports().navigations, server_.url("/file.bin")), 1u);
  EXPECT_EQ(page_->evaluate_text("location.pathname"), "/");
}

TEST_F(ViewCallbacks, ADownloadAttributeDownloadsWithoutNavigating) {
  ASSERT_TRUE(page_->click("#attribute"));
  ASSERT_TRUE(engine().wait_until([&] {
    return !page_->reports().downloads.empty() && page_->reports().downloads[0].ok.has_value();
  }));
  const Download& download = page_->reports().downloads[0];
  EXPECT_EQ(download.url, server_.url("/plain.txt"));
  EXPECT_EQ(download.ok, true);
  EXPECT_EQ(read_file(download.path), "plain text");
  EXPECT_THAT(page_->reports().navigations, ElementsAre(server_.url("/")));
}

TEST_F(ViewCallbacks, AnInterruptedDownloadEndsAsFailed) {
  ASSERT_TRUE(page_->click("#broken"));
  // The timeout is 30 seconds. On failure, the message lists each download's address, path and
  // state.
  ASSERT_TRUE(engine().wait_until(
      [&] {
        return !page_->reports().downloads.empty() && page_->reports().downloads[0].ok.has_value();
      },
      30s))
      <<
      [&] {
        std::string all;
        for (const auto& d : page_->reports().downloads)
          all += d.url + " " + d.path + " " + (d.ok ? (*d.ok ? "ok" : "failed") : "running") + "\n";
        return all;
      }();
  EXPECT_EQ(page_->reports().downloads[0].url, server_.url("/broken.bin"));
  // The server sends 1024 of the promised bytes and then stops, so the download must end with ok
  // set to false.
  EXPECT_EQ(page_->reports().downloads[0].ok, false);
  EXPECT_THAT(page_->reports().loads, ElementsAre(server_.url("/")));
}

TEST_F(ViewCallbacks, BoundsVisibilityAndFocusReachTheWidget) {
  QWebEngineView* widget = page_->qt_view().widget();
  // Fractional bounds are rounded, so 640.4 becomes 640 and 300.6 becomes 301.
  page_->view().set_bounds({10, 84, 640.4, 300.6});
  EXPECT_EQ(widget->geometry(), QRect(10, 84, 640, 301));
  // A negative height is clamped to 0.
  page_->view().set_bounds({0, 84, 640, -20});
  EXPECT_EQ(widget->geometry().height(), 0);

  page_->view().set_visible(false);
  EXPECT_FALSE(widget->isVisible());
  page_->view().set_visible(true);
  EXPECT_TRUE(widget->isVisible());

  page_->view().focus();
  EXPECT_TRUE(
      engine().wait_until([&] { return widget->hasFocus() || widget->focusProxy()->hasFocus(); }));
}

TEST_F(ViewCallbacks, EvalDoesNotWaitAndRunsInThePage) {
  page_->view().eval("window.ipc.postMessage('evaluated ' + location.pathname)");
  // Right after eval returns, no message has arrived yet, which shows that eval did not wait for
  // the script.
  EXPECT_THAT(page_->messages(), IsEmpty());
  ASSERT_TRUE(page_->wait_for_messages(1));
  EXPECT_EQ(page_->messages().front(), "evaluated /");
}

TEST_F(ViewCallbacks, ClearingBrowsingDataRemovesCookiesAndKeepsTheProfileFolder) {
  // max-age keeps the cookie alive for an hour, so only the clearing can remove it.
  page_->evaluate("document.cookie = 'session=1; max-age=3600'");
  ASSERT_EQ(page_->evaluate_text("document.cookie"), "session=1");
  page_->view().clear_browsing_data();
  ASSERT_TRUE(engine().wait_until(
      [&] { return page_->evaluate_text("document.cookie") == std::optional<std::string>(""); }));
  // The profile folder stays in place after the data is cleared.
  EXPECT_TRUE(std::filesystem::is_directory(engine().folder() / "WebView2"));
}

}  // namespace
}  // namespace velmoran::engine_test
