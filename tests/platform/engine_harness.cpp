/*
 * Drives the Qt WebEngine backend in-process for tests. A single lazily created `Engine` owns a
 * temporary folder, sets up the process environment and builds the `QtPlatform`. `open` creates a
 * view whose handler callbacks append to a shared `Reports`, and it returns a `PageUnderTest` once
 * the first load has finished. Every wait, evaluation and input helper runs the Qt event loop
 * through `wait_until`, which is bounded by a timeout.
 */
#include "engine_harness.hpp"

#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "platform/qt/qt_platform.hpp"
#include "platform/qt/web_page.hpp"
#include "platform/qt/web_view.hpp"

namespace velmoran::engine_test {
namespace {

// Created by the first `instance()` call and cleared by `shut_down()`.
Engine* running_engine = nullptr;

// JSON-encodes a one-element array and strips the brackets to get a double-quoted string literal
// that is valid in JavaScript. For example, `a'b` becomes `"a'b"`.
std::string js_quoted(const std::string& text) {
  const QByteArray array =
      QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2).toStdString();
}

// Input goes to the view's focus proxy when it has one, and to the view widget itself otherwise.
QWidget* input_target(platform::qt::QtView& view) {
  QWebEngineView* widget = view.widget();
  QWidget* proxy = widget->focusProxy();
  return proxy != nullptr ? proxy : widget;
}

}  // namespace

// Each setting must be in the environment before Qt and the web engine start. `QT_QPA_PLATFORM` is
// set only when it is empty, so a caller's choice is kept.
void prepare_environment(const std::filesystem::path& home) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Chromium refuses to run its sandbox as root; test machines and CI run as root.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // The flags are appended to any existing ones. `trimmed()` drops the leading space when there
  // were none.
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  flags += " --disable-dev-shm-usage --disable-gpu";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
  // HOME and the XDG folders point into the test folder, so configuration, data and cache stay
  // inside it.
  const QByteArray root = QByteArray::fromStdString(home.string());
  qputenv("HOME", root);
  qputenv("XDG_CONFIG_HOME", root + "/.config");
  qputenv("XDG_DATA_HOME", root + "/.local/share");
  qputenv("XDG_CACHE_HOME", root + "/.cache");
}

PageUnderTest::PageUnderTest(std::unique_ptr<platform::View> view, std::shared_ptr<Reports> reports)
    : view_(std::move(view)), reports_(std::move(reports)) {}

PageUnderTest::~PageUnderTest() = default;

// Precondition: the view was created by a `QtPlatform`, since the cast is not checked.
platform::qt::QtView& PageUnderTest::qt_view() {
  return static_cast<platform::qt::QtView&>(*view_);
}

bool PageUnderTest::wait_for_messages(std::size_t count, std::chrono::milliseconds timeout) {
  return Engine::instance().wait_until([&] { return reports_->messages.size() >= count; }, timeout);
}

bool PageUnderTest::wait_for_loads(std::size_t count, std::chrono::milliseconds timeout) {
  return Engine::instance().wait_until([&] { return reports_->loads.size() >= count; }, timeout);
}

// Wraps the expression so that the page returns a JSON string, or "undefined" when the expression
// has none. `answer` stays empty until the callback runs, so a timeout in the wait is returned as
// nullopt.
std::optional<std::string> PageUnderTest::evaluate(const std::string& expression) {
  const QString script =
      QString::fromStdString("(function(){var v=(" + expression +
                             ");return v===undefined?'undefined':JSON.stringify(v);})()");
  std::optional<std::string> answer;
  qt_view().page()->runJavaScript(
      script, QWebEngineScript::MainWorld,
      [&answer](const QVariant& value) { answer = value.toString().toStdString(); });
  Engine::instance().wait_until([&] { return answer.has_value(); });
  return answer;
}

// Wrapping in `String()` makes `evaluate` return a JSON string literal. Adding brackets turns it
// into an array that `QJsonDocument` can parse. For example, `"a\nb"` parses to a, newline, b.
std::optional<std::string> PageUnderTest::evaluate_text(const std::string& expression) {
  auto json = evaluate("String(" + expression + ")");
  if (!json) return std::nullopt;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromStdString("[" + *json + "]"));
  return document.array().at(0).toString().toStdString();
}

// Only the first key combination of the sequence is sent. Text that Qt cannot parse throws instead
// of silently sending nothing.
void PageUnderTest::press(const std::string& keys) {
  const QKeySequence sequence(QString::fromStdString(keys));
  if (sequence.isEmpty()) throw std::invalid_argument("unknown key sequence: " + keys);
  const QKeyCombination combination = sequence[0];
  QTest::keyClick(input_target(qt_view()), combination.key(), combination.keyboardModifiers());
}

void PageUnderTest::type_text(const std::string& text) {
  QTest::keyClicks(input_target(qt_view()), QString::fromStdString(text));
}

// The element is scrolled to the centre of the viewport first, so the returned centre coordinates
// fall inside the view. A missing element makes the script return null.
bool PageUnderTest::click(const std::string& selector) {
  const auto centre =
      evaluate("(function(){var e=document.querySelector(" + js_quoted(selector) +
               ");if(!e)return null;e.scrollIntoView({block:'center',inline:'center'});"
               "var r=e.getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()");
  if (!centre || *centre == "null") return false;
  const QJsonArray point = QJsonDocument::fromJson(QByteArray::fromStdString(*centre)).array();
  // Coordinates are truncated to whole pixels. A move event is sent before the click at the same
  // point.
  const QPoint position(static_cast<int>(point.at(0).toDouble()),
                        static_cast<int>(point.at(1).toDouble()));
  QWidget* target = input_target(qt_view());
  QTest::mouseMove(target, position);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, position);
  return true;
}

Engine& Engine::instance() {
  if (running_engine == nullptr) running_engine = new Engine();
  return *running_engine;
}

// Deletes the engine and resets the pointer, so a later `instance()` would build a fresh one.
void Engine::shut_down() {
  delete running_engine;
  running_engine = nullptr;
}

Engine::Engine() {
  // `mkdtemp` replaces the trailing XXXXXX in place and creates the folder.
  std::string pattern = (std::filesystem::temp_directory_path() / "velmoran-engine-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create temp folder");
  folder_ = pattern;
  prepare_environment(folder_ / "home");
  std::filesystem::create_directories(folder_ / "home");
  // These are static because Qt keeps references to argc and argv for the application's lifetime.
  static int argc = 1;
  static char name[] = "engine-tests";
  static char* argv[] = {name, nullptr};
  platform_ = platform::qt::QtPlatform::create(argc, argv);
  if (!platform_->build_window()) throw std::runtime_error("cannot build the window");
  platform_->set_profile_folder(folder_ / "WebView2");
}

Engine::~Engine() {
  // The platform is destroyed before its folder is removed. Removal errors are ignored.
  platform_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path Engine::downloads_folder() const { return folder_ / "home" / "Downloads"; }

std::unique_ptr<PageUnderTest> Engine::open(const std::string& html,
                                            const std::string& document_creation_script,
                                            const std::string& url) {
  // The handlers hold shared ownership of `reports`, so a callback arriving late still writes to
  // live memory.
  auto reports = std::make_shared<Reports>();
  platform::ViewHandlers handlers;
  handlers.message = [reports](std::string_view text) { reports->messages.emplace_back(text); };
  handlers.navigation_starting = [reports](const std::string& u) {
    reports->navigations.push_back(u);
  };
  handlers.load_finished = [reports](const std::string& u) { reports->loads.push_back(u); };
  handlers.new_window = [reports](const std::string& u) { reports->new_windows.push_back(u); };
  handlers.download_started = [reports](const std::string& u, const std::string& path) {
    reports->downloads.push_back({u, path, std::nullopt});
  };
  // Completes the latest unfinished entry for the same URL by searching from the end. If there is
  // none, a finished entry is appended.
  handlers.download_finished = [reports](const std::string& u, const std::string& path, bool ok) {
    for (auto it = reports->downloads.rbegin(); it != reports->downloads.rend(); ++it) {
      if (it->url == u && !it->ok) {
        it->path = path;
        it->ok = ok;
        return;
      }
    }
    reports->downloads.push_back({u, path, ok});
  };
  platform::ViewSpec view_spec;
  view_spec.bounds = {0, 0, 1000, 700};
  view_spec.html = html;
  view_spec.initial_url = url;
  view_spec.document_creation_script = document_creation_script;
  auto view = platform_->create_view(std::move(view_spec), std::move(handlers));
  if (!view) throw std::runtime_error(view.error().describe());
  auto page = std::make_unique<PageUnderTest>(std::move(*view), reports);
  // `open` fails loudly rather than returning a page that has not loaded within the default
  // timeout.
  if (!page->wait_for_loads(1)) throw std::runtime_error("the first page did not load");
  return page;
}

// The predicate is checked before the clock, so a true condition returns true even with zero time
// left. Each round runs a nested loop that a 10 ms single-shot timer quits.
bool Engine::wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() >= timeout.count()) return false;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// The predicate is never true, so this always runs the event loop for the full duration and then
// returns.
void Engine::settle(std::chrono::milliseconds duration) {
  wait_until([] { return false; }, duration);
}

}  // namespace velmoran::engine_test
