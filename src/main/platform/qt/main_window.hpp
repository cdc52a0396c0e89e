#pragma once
#include <QMainWindow>

#include "platform/platform.hpp"

namespace velmoran::platform::qt {

// The one top-level window. Its central widget is the surface the web views are placed on,
// in logical pixels. Closing only asks: the shell decides whether the loop ends.
class MainWindow final : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow();

  QWidget* surface() const { return centralWidget(); }
  void set_handlers(WindowHandlers handlers) { handlers_ = std::move(handlers); }
  void set_scale_factor(double scale_factor) { scale_factor_ = scale_factor; }
  // Client size in physical pixels.
  QSizeF physical_client_size(double scale_factor) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  WindowHandlers handlers_;
  double scale_factor_ = 1.0;
};

}  // namespace velmoran::platform::qt
