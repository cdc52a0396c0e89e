#pragma once
#include <functional>
#include <memory>
#include <string>

#include <QUrl>
#include <QWebEnginePage>

#include "platform/view.hpp"

class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;

namespace velmoran::platform::qt {

// The full path a download is (or was) saved to.
std::string download_path(const QWebEngineDownloadRequest* download);

// A view's page: turns the engine's page signals into the view's callbacks.
class WebPage final : public QWebEnginePage {
  Q_OBJECT
 public:
  // `reporting` is shared by every page and download of the platform; once it is false
  // (the loop has ended) nothing more is reported to the shell.
  WebPage(QWebEngineProfile* profile, ViewHandlers handlers, std::shared_ptr<const bool> reporting,
          QObject* parent);

  // Stops every report to the shell; the page may still run until it is deleted.
  void detach();
  // Reports the start of a download this page asked for; returns what reports its end
  // (with the final path and success), or an empty function when nobody listens.
  std::function<void(const std::string& path, bool ok)> start_download(
      QWebEngineDownloadRequest* download);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

 private:
  void on_loading_changed(const QWebEngineLoadingInfo& info);
  void on_new_window_requested(QWebEngineNewWindowRequest& request);
  bool reporting() const { return attached_ && *reporting_; }

  ViewHandlers handlers_;
  std::shared_ptr<const bool> reporting_;
  bool attached_ = true;
  // The address of the last download this page started: the engine also ends the main-frame
  // load that turned into it, and that end is not a page the user saw.
  QUrl download_url_;
};

}  // namespace velmoran::platform::qt
