#pragma once
#include <QString>

namespace velmoran::platform::qt {

// Name under which the bridge object is published on a view's web channel.
inline constexpr const char* ipc_object_name = "ipc";

// The document-creation script that gives a top-level document its frozen window.ipc.
// qwebchannel.js runs inside a closure, so pages see neither it nor the channel object;
// messages posted before the channel is ready are queued and sent in order.
QString ipc_document_script();

}  // namespace velmoran::platform::qt
