/*
 * Feature tests for how the shell handles downloads, driven through ShellHarness. Each test either
 * posts DownloadStarted and DownloadFinished events or calls a view's download handler and runs
 * the loop. It then checks the shell's downloads list and the last script recorded by a fake view.
 * A start appends an entry that is neither done nor ok and shows a "Downloading" toast. A finish
 * updates the matching running entry and shows a "Downloaded" or "Download failed" toast. The last
 * test checks that the downloads page is rewritten in place only while it is the active page.
 */
#include <gtest/gtest.h>

#include "feature_harness.hpp"
#include "shell/internal_pages/open_internal_page.hpp"
#include "velmoran/pages/find_toast.hpp"
#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/list_pages.hpp"

namespace velmoran::shell::testing {
namespace {

using pages::Download;

// Compares only source, path, done and ok, the four fields the tests spell out in brace lists.
bool same(const Download& a, const Download& b) {
  return a.source == b.source && a.path == b.path && a.done == b.done && a.ok == b.ok;
}

TEST(Downloads, StartAnnouncesAndRecords) {
  ShellHarness harness;
  // Goes through the view's download_started handler instead of posting the event, so this covers
  // the path from a view callback; run() then processes what the handler queued.
  harness.view_of(1).handlers.download_started("https://a.example/f.zip",
                                               "/home/u/Downloads/f.zip");
  harness.run();

  ASSERT_EQ(harness.state().downloads.size(), 1u);
  EXPECT_TRUE(same(harness.state().downloads[0],
                   {"https://a.example/f.zip", "/home/u/Downloads/f.zip", false, false}));
  // The toast names the last part of the path, "f.zip", not the source address.
  EXPECT_EQ(harness.view_of(1).last_script(), pages::toast_script("Downloading f.zip\u2026"));
}

TEST(Downloads, PathWithoutAFileNameIsCalledFile) {
  ShellHarness harness;
  // post takes effect at once here, since the next line checks the script without run(); an empty
  // path has no file name, so both toasts say "file".
  harness.post(events::DownloadStarted{"https://a.example/x", ""});
  EXPECT_EQ(harness.view_of(1).last_script(), pages::toast_script("Downloading file\u2026"));
  harness.post(events::DownloadFinished{"https://a.example/x", "", false});
  EXPECT_EQ(harness.view_of(1).last_script(), pages::toast_script("Download failed: file"));
}

// Entries 0 and 2 share the source; finishes are matched newest-first among entries not yet done,
// and a finish with no such entry leaves the list alone.
TEST(Downloads, EachCompletionMarksTheNewestRunningEntryOfItsAddress) {
  ShellHarness harness;
  const std::string source = "https://a.example/report.pdf";
  harness.post(events::DownloadStarted{source, "/d/report.pdf"});
  harness.post(events::DownloadStarted{"https://b.example/other", "/d/other"});
  harness.post(events::DownloadStarted{source, "/d/report (1).pdf"});

  // Marks entry 2, the newer of the two running report.pdf entries, and replaces its path with the
  // finish's path "/d/final.pdf".
  harness.post(events::DownloadFinished{source, "/d/final.pdf", true});
  // A reference, so the later checks see the list as each finish changes it.
  const auto& list = harness.state().downloads;
  EXPECT_TRUE(same(list[0], {source, "/d/report.pdf", false, false}));
  EXPECT_TRUE(same(list[2], {source, "/d/final.pdf", true, true}));
  EXPECT_EQ(harness.view_of(1).last_script(), pages::toast_script("Downloaded final.pdf"));

  // Entry 2 is done now, so this failure falls to entry 0; the empty finish path keeps its
  // original path, and entry 1 of the other address is untouched.
  harness.post(events::DownloadFinished{source, "", false});
  EXPECT_TRUE(same(list[0], {source, "/d/report.pdf", true, false}));
  EXPECT_TRUE(same(list[1], {"https://b.example/other", "/d/other", false, false}));

  // A completion nobody waits for still shows its toast and changes nothing.
  harness.post(events::DownloadFinished{source, "/d/late.pdf", true});
  EXPECT_EQ(list.size(), 3u);
  EXPECT_TRUE(same(list[0], {source, "/d/report.pdf", true, false}));
  EXPECT_EQ(harness.view_of(1).last_script(), pages::toast_script("Downloaded late.pdf"));
}

TEST(Downloads, FinishRedrawsTheDownloadsPageOnlyWhileItIsActive) {
  ShellHarness harness;
  harness.post(events::OpenInternalPage{"about:downloads"});
  harness.post(events::DownloadStarted{"https://a.example/f", "/d/f"});
  auto& page = harness.view_of(1);
  // Taken before the finish, so the check below proves that the finish itself caused a new
  // in-place write.
  const long written_before = last_write_index(page);

  harness.post(events::DownloadFinished{"https://a.example/f", "/d/f", true});

  const long redraw = last_write_index(page);
  ASSERT_GT(redraw, written_before);
  // The redraw must match what build_internal_page now builds for about:downloads, so the
  // rewritten page reflects the finished entry.
  EXPECT_EQ(page.scripts[redraw], pages::write_in_place_script(
                                      build_internal_page(harness.context(), "about:downloads")));
  // The toast comes after the redraw, which would otherwise wipe it.
  EXPECT_EQ(page.last_script(), pages::toast_script("Downloaded f"));

  // With tab 2 showing a web page, the downloads page in tab 1 is no longer active, so a later
  // finish must write nothing into view 2 and must leave its address alone.
  harness.post(events::NewTab{});
  harness.navigate_view(2, "https://web.example/");
  harness.post(events::DownloadStarted{"https://a.example/g", "/d/g"});
  harness.post(events::DownloadFinished{"https://a.example/g", "/d/g", true});
  EXPECT_EQ(last_write_index(harness.view_of(2)), -1);
  EXPECT_EQ(harness.tab(2).address, "https://web.example/");
}

}  // namespace
}  // namespace velmoran::shell::testing
