#include "platform/qt/web_page.hpp"

#include <QDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>

namespace velmoran::platform::qt {
namespace {

// net::ERR_ABORTED: the load was cut short (stopped, replaced by another navigation, or
// turned into a download); the user never saw it finish.
constexpr int load_aborted = -3;

std::string to_text(const QUrl& url) { return url.toString().toStdString(); }

}  // namespace

std::string download_path(const QWebEngineDownloadRequest* download) {
  return QDir(download->downloadDirectory()).filePath(download->downloadFileName()).toStdString();
}

WebPage::WebPage(QWebEngineProfile* profile, ViewHandlers handlers,
                 std::shared_ptr<const bool> reporting, QObject* parent)
    : QWebEnginePage(profile, parent),
      handlers_(std::move(handlers)),
      reporting_(std::move(reporting)) {
  connect(this, &QWebEnginePage::loadingChanged, this, &WebPage::on_loading_changed);
  connect(this, &QWebEnginePage::newWindowRequested, this, &WebPage::on_new_window_requested);
}

void WebPage::detach() { attached_ = false; }

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool is_main_frame) {
  if (is_main_frame && reporting() && handlers_.navigation_starting) {
    handlers_.navigation_starting(to_text(url));
  }
  return true;
}

void WebPage::on_loading_changed(const QWebEngineLoadingInfo& info) {
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
      if (info.errorCode() == load_aborted || info.url() == download_url_) return;
      break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      break;
  }
  if (reporting() && handlers_.load_finished) handlers_.load_finished(to_text(url()));
}

void WebPage::on_new_window_requested(QWebEngineNewWindowRequest& request) {
  // The request is refused by not opening it anywhere; the shell opens a tab instead.
  if (reporting() && handlers_.new_window) handlers_.new_window(to_text(request.requestedUrl()));
}

std::function<void(const std::string&, bool)> WebPage::start_download(
    QWebEngineDownloadRequest* download) {
  download_url_ = download->url();
  if (!reporting()) return {};
  const std::string url = to_text(download->url());
  if (handlers_.download_started) handlers_.download_started(url, download_path(download));
  // The end is reported even when the view is gone by then: the download outlives its tab.
  auto finished = handlers_.download_finished;
  if (!finished) return {};
  return [url, finished, reporting = reporting_](const std::string& path, bool ok) {
    if (*reporting) finished(url, path, ok);
  };
}

}  // namespace velmoran::platform::qt
