#include "platform/qt/main_window.hpp"

#include <QCloseEvent>
#include <QResizeEvent>

namespace velmoran::platform::qt {

MainWindow::MainWindow() {
  setWindowTitle(QStringLiteral("Velmoran"));
  setCentralWidget(new QWidget(this));
  resize(1200, 800);
}

QSizeF MainWindow::physical_client_size(double scale_factor) const {
  return QSizeF(surface()->size()) * scale_factor;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (handlers_.resized) {
    const QSizeF size = QSizeF(event->size()) * scale_factor_;
    handlers_.resized(size.width(), size.height());
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window never closes by itself; the shell ends the loop when it agrees.
  event->ignore();
  if (handlers_.close_requested) handlers_.close_requested();
}

}  // namespace velmoran::platform::qt
