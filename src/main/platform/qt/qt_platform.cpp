#include "platform/qt/qt_platform.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/main_window.hpp"
#include "platform/qt/popup_menu.hpp"
#include "platform/qt/task_queue.hpp"
#include "platform/qt/web_profile.hpp"
#include "platform/qt/web_view.hpp"

namespace velmoran::platform::qt {
namespace {

// A toolkit that cannot reach a display aborts inside QApplication; say why in our words and
// end with status 1 instead of a crash.
void report_fatal_start_up(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return;
  }
  std::fprintf(stderr, "failed to build window: %s\n", qPrintable(message));
  std::fflush(stderr);
  std::_Exit(1);
}

class QtPlatformImpl final : public QtPlatform {
 public:
  QtPlatformImpl(int& argc, char** argv) {
    // The engine renders through shared GL contexts; Qt wants this before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const QtMessageHandler previous = qInstallMessageHandler(report_fatal_start_up);
    application_.emplace(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QStringLiteral("Velmoran"));
    QApplication::setQuitOnLastWindowClosed(false);
    receiver_ = std::make_unique<QObject>();
    queue_ = std::make_shared<LoopTaskQueue>(receiver_.get());
  }

  ~QtPlatformImpl() override {
    end_loop();
    // Views first, then the profile they use, then the application.
    window_.reset();
    profile_.reset();
    receiver_.reset();
  }

  Result<void> build_window() override {
    window_ = std::make_unique<MainWindow>();
    window_->show();
    scale_factor_ = window_->devicePixelRatioF();
    if (!(scale_factor_ > 0)) scale_factor_ = 1.0;
    window_->set_scale_factor(scale_factor_);
    return {};
  }

  void set_profile_folder(const std::filesystem::path& folder) override {
    profile_folder_ = folder;
  }

  int run() override {
    if (quit_status_) return *quit_status_;
    const int status = QApplication::exec();
    end_loop();
    return status;
  }

  double scale_factor() const override { return scale_factor_; }

  std::pair<double, double> client_size() const override {
    if (!window_) return {0, 0};
    const QSizeF size = window_->physical_client_size(scale_factor_);
    return {size.width(), size.height()};
  }

  void set_window_handlers(WindowHandlers handlers) override {
    if (window_) window_->set_handlers(std::move(handlers));
  }

  Result<std::unique_ptr<View>> create_view(ViewSpec view_spec, ViewHandlers handlers) override {
    if (!window_) return fail("creating web view", Error("the window has not been built"));
    if (!profile_) profile_ = std::make_unique<WebProfile>(profile_folder_, nullptr);
    return std::make_unique<QtView>(window_->surface(), *profile_, view_spec, std::move(handlers),
                                    reporting_);
  }

  std::unique_ptr<Menu> create_menu(std::vector<MenuItem> items,
                                    std::function<void(const std::string&)> chosen) override {
    return std::make_unique<PopupMenu>(items, std::move(chosen));
  }

  bool confirm_warning(const std::string& title, const std::string& text) override {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No);
    // The box runs a loop of its own; events posted meanwhile wait until the handler that
    // asked has returned, so they are never handled inside it.
    queue_->hold();
    const bool yes = box.exec() == QMessageBox::Yes;
    queue_->release();
    return yes;
  }

  std::shared_ptr<TaskQueue> task_queue() override { return queue_; }

  void quit(int status) override {
    quit_status_ = status;
    end_loop();
    QApplication::exit(status);
  }

 private:
  // From here on nothing reaches the shell: queued tasks and engine reports are dropped.
  void end_loop() {
    queue_->close();
    *reporting_ = false;
  }

  std::optional<QApplication> application_;
  std::unique_ptr<QObject> receiver_;
  std::shared_ptr<LoopTaskQueue> queue_;
  std::shared_ptr<bool> reporting_ = std::make_shared<bool>(true);
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<WebProfile> profile_;
  std::filesystem::path profile_folder_;
  double scale_factor_ = 1.0;
  std::optional<int> quit_status_;
};

}  // namespace

std::unique_ptr<QtPlatform> QtPlatform::create(int& argc, char** argv) {
  return std::make_unique<QtPlatformImpl>(argc, argv);
}

}  // namespace velmoran::platform::qt
