/*
 * Receives each string a page posts through window.ipc and passes it, converted to a std::string,
 * to the handler.
 */
#include "platform/qt/ipc_bridge.hpp"

#include <string>

namespace velmoran::platform::qt {

IpcBridge::IpcBridge(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

void IpcBridge::postMessage(const QString& message) {
  if (!handler_) return;
  const std::string text = message.toStdString();
  handler_(text);
}

}  // namespace velmoran::platform::qt
