#include "platform/qt/ipc_script.hpp"

#include <QFile>

namespace velmoran::platform::qt {
namespace {

QString web_channel_library() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

QString ipc_document_script() {
  // A second run in the same global object (document.open keeps the window) must not
  // redefine window.ipc; it only hides a transport the engine may have put back.
  return QStringLiteral(R"JS((function(){
'use strict';
var hideTransport=function(){try{delete window.qt;}catch(e){}};
if(Object.prototype.hasOwnProperty.call(window,'ipc')){hideTransport();return;}
var transport=window.qt&&window.qt.webChannelTransport;
hideTransport();
var QWebChannel=(function(){var module;var exports;
)JS") + web_channel_library() +
         QStringLiteral(R"JS(
;return QWebChannel;})();
var pending=[];var bridge=null;
var send=function(text){bridge.postMessage(text);};
if(transport){new QWebChannel(transport,function(channel){
bridge=channel.objects.)JS") +
         QString::fromLatin1(ipc_object_name) + QStringLiteral(R"JS(;
while(pending.length)send(pending.shift());});}
var ipc=Object.freeze({postMessage:function(message){
if(typeof message!=='string')return;
if(bridge)send(message);else pending.push(message);}});
Object.defineProperty(window,'ipc',{value:ipc,writable:false,enumerable:false,configurable:false});
})();)JS");
}

}  // namespace velmoran::platform::qt
