/*
 * Sets up the one shared web engine profile and follows its downloads from request to end. The
 * constructor places storage and cache under the given folder, turns on the disk cache and
 * persistent cookies, and sends download requests to on_download_requested. That method files the
 * asking page's end report in running_ under the download id, watches the download's signals and
 * accepts it; report_end later takes the report out and calls it once.
 */
#include "platform/qt/web_profile.hpp"

#include <QDir>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "platform/qt/web_page.hpp"

namespace velmoran::platform::qt {

WebProfile::WebProfile(const std::filesystem::path& folder, QObject* parent)
    : QObject(parent), profile_(new QWebEngineProfile(QStringLiteral("Velmoran"), this)) {
  // With an empty folder the engine's own default storage and cache paths stay in force.
  if (!folder.empty()) {
    const QString root = QString::fromStdString(folder.string());
    profile_->setPersistentStoragePath(root);
    profile_->setCachePath(QDir(root).filePath(QStringLiteral("Cache")));
  }
  profile_->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
  profile_->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
  connect(profile_, &QWebEngineProfile::downloadRequested, this,
          &WebProfile::on_download_requested);
}

WebProfile::~WebProfile() = default;

void WebProfile::clear_browsing_data() {
  profile_->cookieStore()->deleteAllCookies();
  profile_->clearHttpCache();
  profile_->clearAllVisitedLinks();
}

void WebProfile::on_download_requested(QWebEngineDownloadRequest* download) {
  // Downloads are never refused and never redirected: the proposed path is kept.
  const quint32 id = download->id();
  if (!running_.contains(id)) {
    auto* page = qobject_cast<WebPage*>(download->page());
    // A download from a page that is not a WebPage gets an empty report, which report_end drops
    // without calling.
    running_[id] = page != nullptr ? page->start_download(download) : nullptr;
  }
  // Both signals lead to report_end, so it can run twice for one download; the entry it erases
  // makes the second call do nothing.
  connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
          [this, download] { report_end(download); });
  connect(download, &QWebEngineDownloadRequest::stateChanged, this,
          [this, download] { report_end(download); });
  download->accept();
}

void WebProfile::report_end(QWebEngineDownloadRequest* download) {
  // The engine retries an interrupted download by itself before it reports the interruption;
  // this browser offers no resuming after that, so an interruption is the end.
  const auto state = download->state();
  // Still running: this signal reported progress, not an end.
  if (!download->isFinished() && state != QWebEngineDownloadRequest::DownloadInterrupted &&
      state != QWebEngineDownloadRequest::DownloadCancelled) {
    return;
  }
  const auto entry = running_.find(download->id());
  if (entry == running_.end()) return;
  // The report is moved out and the entry erased before the call, so any later signal for this id
  // finds nothing.
  auto finished = std::move(entry->second);
  running_.erase(entry);
  if (finished) {
    // Only DownloadCompleted counts as ok; an interruption or cancellation reports false.
    finished(download_path(download), state == QWebEngineDownloadRequest::DownloadCompleted);
  }
}

}  // namespace velmoran::platform::qt
