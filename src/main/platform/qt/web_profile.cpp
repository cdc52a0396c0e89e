#include "platform/qt/web_profile.hpp"

#include <QDir>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "platform/qt/web_page.hpp"

namespace velmoran::platform::qt {

WebProfile::WebProfile(const std::filesystem::path& folder, QObject* parent)
    : QObject(parent), profile_(new QWebEngineProfile(QStringLiteral("Velmoran"), this)) {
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
  auto* page = qobject_cast<WebPage*>(download->page());
  if (page != nullptr) page->track_download(download);
  download->accept();
}

}  // namespace velmoran::platform::qt
