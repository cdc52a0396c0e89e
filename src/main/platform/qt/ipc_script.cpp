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
  // redefine window.ipc. The engine's transport stays on window.qt: the engine looks it up
  // there to deliver replies. A reply can reach a newer document of the same frame after
  // the one that asked is gone; a reply nobody waits for is dropped instead of throwing.
  return QStringLiteral(R"JS((function(){
'use strict';
if(Object.prototype.hasOwnProperty.call(window,'ipc'))return;
var transport=window.qt&&window.qt.webChannelTransport;
var QWebChannel=(function(){var module;var exports;
)JS") + web_channel_library() +
         QStringLiteral(R"JS(
;return QWebChannel;})();
var pending=[];var bridge=null;
var send=function(text){bridge.postMessage(text);};
if(transport){var channel=new QWebChannel(transport,function(channel){
bridge=channel.objects.)JS") +
         QString::fromLatin1(ipc_object_name) + QStringLiteral(R"JS(;
while(pending.length)send(pending.shift());});
channel.handleResponse=function(response){
var callback=response&&channel.execCallbacks[response.id];
if(typeof callback!=='function')return;
delete channel.execCallbacks[response.id];callback(response.data);};}
var ipc=Object.freeze({postMessage:function(message){
if(typeof message!=='string')return;
if(bridge)send(message);else pending.push(message);}});
Object.defineProperty(window,'ipc',{value:ipc,writable:false,enumerable:false,configurable:false});
})();)JS");
}

}  // namespace velmoran::platform::qt
