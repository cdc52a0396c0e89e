// The floor of the browser benchmarks: one window with N QWebEngineViews, each showing the same
// HTML file (or the same address), and nothing else. Usage: velmoran-floor PAGE.html|URL [VIEWS]
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTextStream>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: velmoran-floor PAGE.html|URL [VIEWS]\n";
    return 2;
  }
  const QUrl url(args.at(1));
  const bool is_address = url.scheme() == "http" || url.scheme() == "https";
  QString html;
  if (!is_address) {
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
      QTextStream(stderr) << "cannot read " << args.at(1) << "\n";
      return 1;
    }
    html = QString::fromUtf8(file.readAll());
  }
  const int views = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 1;

  QMainWindow window;
  window.setWindowTitle("floor");
  window.resize(1200, 800);
  auto* stack = new QStackedWidget(&window);
  for (int i = 0; i < views; ++i) {
    auto* view = new QWebEngineView(stack);
    if (is_address) {
      view->load(url);
    } else {
      view->setHtml(html);
    }
    stack->addWidget(view);
  }
  window.setCentralWidget(stack);
  window.show();
  return QApplication::exec();
}
