#pragma once
#include <functional>
#include <string_view>

#include <QObject>
#include <QString>

namespace velmoran::platform::qt {

// The one object a view's web channel publishes. Pages reach it only through window.ipc.
class IpcBridge final : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(std::string_view)>;
  IpcBridge(Handler handler, QObject* parent);

 public slots:
  void postMessage(const QString& message);

 private:
  Handler handler_;
};

}  // namespace velmoran::platform::qt
