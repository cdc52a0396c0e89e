#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

#include <QObject>

class QWebEngineProfile;
class QWebEngineDownloadRequest;

namespace velmoran::platform::qt {

// The one named, persistent web profile every view shares. Downloads of the profile are
// accepted to the path the engine proposes and reported to the page that asked for them.
class WebProfile final : public QObject {
  Q_OBJECT
 public:
  // Cookies, cache and site storage are kept under `folder`.
  WebProfile(const std::filesystem::path& folder, QObject* parent);
  ~WebProfile() override;

  QWebEngineProfile* engine_profile() const { return profile_; }
  // Cookies, the HTTP cache and visited links: all the engine can clear. Site storage
  // (localStorage, IndexedDB) has no clearing call in Qt 6.4 and is left as it is.
  void clear_browsing_data();

 private:
  void on_download_requested(QWebEngineDownloadRequest* download);
  void report_end(QWebEngineDownloadRequest* download);

  // The end report of each running download, by the engine's download id. The engine
  // resumes an interrupted download by requesting it again under the same id: that is
  // still the same download, announced once and ended once.
  std::unordered_map<quint32, std::function<void(const std::string& path, bool ok)>> running_;

  QWebEngineProfile* profile_;
};

}  // namespace velmoran::platform::qt
