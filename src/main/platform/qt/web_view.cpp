/*
 * Builds one embedded web view on a window surface and forwards the View calls to it. The
 * constructor makes a WebPage for the shared profile, publishes an IpcBridge over a web channel,
 * installs the IPC script and any document script of the spec, then places the widget and loads
 * the html or the initial address. eval queues scripts until the first load finishes;
 * run_early_scripts flushes the queue once and cuts its own connection. Every call checks widget_,
 * which becomes null once the surface has destroyed the widget.
 */
#include "platform/qt/web_view.hpp"

#include <cmath>
#include <utility>

#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "platform/qt/ipc_bridge.hpp"
#include "platform/qt/ipc_script.hpp"
#include "platform/qt/web_page.hpp"
#include "platform/qt/web_profile.hpp"

namespace velmoran::platform::qt {
namespace {

// Runs in the page's own world before any of its scripts, in the top-level document only.
QWebEngineScript document_creation_script(const QString& name, const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

QRect to_widget_rect(Rect bounds) {
  // Logical values are rounded to whole pixels and negative sizes are clamped to zero, e.g. {10.5,
  // 2.4, -3, 20.6} gives QRect(11, 2, 0, 21).
  const auto pixel = [](double value) { return static_cast<int>(std::lround(value)); };
  return QRect(pixel(bounds.x), pixel(bounds.y), pixel(std::max(bounds.width, 0.0)),
               pixel(std::max(bounds.height, 0.0)));
}

}  // namespace

QtView::QtView(QWidget* surface, WebProfile& profile, const ViewSpec& view_spec,
               ViewHandlers handlers, std::shared_ptr<const bool> reporting)
    : widget_(new QWebEngineView(surface)), profile_(profile) {
  // Copied before handlers is moved into the page, because the bridge needs its own message
  // handler.
  auto message_handler = handlers.message;
  auto* page =
      new WebPage(profile.engine_profile(), std::move(handlers), std::move(reporting), widget_);

  // Exactly one published object per view; it belongs to the page, so a page that manages
  // to release it only silences itself.
  auto* channel = new QWebChannel(page);
  channel->registerObject(QString::fromLatin1(ipc_object_name),
                          new IpcBridge(std::move(message_handler), page));
  page->setWebChannel(channel, QWebEngineScript::MainWorld);

  // The IPC script goes in first so window.ipc already exists when the spec's document script
  // runs.
  page->scripts().insert(
      document_creation_script(QStringLiteral("velmoran-ipc"), ipc_document_script()));
  if (!view_spec.document_creation_script.empty()) {
    page->scripts().insert(
        document_creation_script(QStringLiteral("velmoran-document"),
                                 QString::fromStdString(view_spec.document_creation_script)));
  }

  // The widget is the context object, so the lambda goes when the widget does; it is disconnected
  // after its first run, so only the first load flushes the queue.
  first_load_connection_ = QObject::connect(page, &QWebEnginePage::loadFinished, widget_,
                                            [this](bool) { run_early_scripts(); });
  // The loadFinished connection is made before the page is set and loaded, so the first load is
  // never missed.
  widget_->setPage(page);
  widget_->setGeometry(to_widget_rect(view_spec.bounds));
  widget_->show();
  if (!view_spec.html.empty()) {
    page->setHtml(QString::fromStdString(view_spec.html));
  } else {
    page->load(QUrl(QString::fromStdString(view_spec.initial_url)));
  }
}

QtView::~QtView() {
  // Disconnected before anything else: deleteLater keeps the widget alive for a while, and a load
  // finishing then must not call into this destroyed view.
  QObject::disconnect(first_load_connection_);
  if (widget_ == nullptr) return;
  // Detached before the widget goes, so the page stops reporting to handlers of a view that no
  // longer exists.
  if (WebPage* current = page()) current->detach();
  widget_->hide();
  widget_->deleteLater();
}

WebPage* QtView::page() const {
  return widget_ == nullptr ? nullptr : qobject_cast<WebPage*>(widget_->page());
}

void QtView::set_bounds(Rect bounds) {
  if (widget_ != nullptr) widget_->setGeometry(to_widget_rect(bounds));
}

void QtView::set_visible(bool visible) {
  if (widget_ != nullptr) widget_->setVisible(visible);
}

void QtView::load_url(const std::string& url) {
  if (widget_ != nullptr) widget_->page()->load(QUrl(QString::fromStdString(url)));
}

void QtView::eval(const std::string& script) {
  if (widget_ == nullptr) return;
  // Before the first document has loaded, scripts are queued in call order instead of run.
  if (!first_load_finished_) {
    early_scripts_.push_back(QString::fromStdString(script));
    return;
  }
  widget_->page()->runJavaScript(QString::fromStdString(script), QWebEngineScript::MainWorld);
}

void QtView::run_early_scripts() {
  QObject::disconnect(first_load_connection_);
  first_load_finished_ = true;
  if (widget_ == nullptr) return;
  // std::exchange empties the queue before the loop, so early_scripts_ is left empty once the
  // queued scripts have run in order.
  for (const QString& script : std::exchange(early_scripts_, {})) {
    widget_->page()->runJavaScript(script, QWebEngineScript::MainWorld);
  }
}

void QtView::focus() {
  if (widget_ != nullptr) widget_->setFocus(Qt::OtherFocusReason);
}

void QtView::clear_browsing_data() { profile_.clear_browsing_data(); }

}  // namespace velmoran::platform::qt
