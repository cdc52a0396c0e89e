#pragma once
#include <memory>
#include <vector>

#include <QPointer>
#include <QWebEngineView>

#include "platform/view.hpp"

class QWidget;

namespace velmoran::platform::qt {

class WebPage;
class WebProfile;

// One embedded web view placed on the window's surface.
class QtView final : public View {
 public:
  QtView(QWidget* surface, WebProfile& profile, const ViewSpec& view_spec, ViewHandlers handlers,
         std::shared_ptr<const bool> reporting);
  ~QtView() override;

  void set_bounds(Rect bounds) override;
  void set_visible(bool visible) override;
  void load_url(const std::string& url) override;
  void eval(const std::string& script) override;
  void focus() override;
  void clear_browsing_data() override;

  // For tests of the backend: the engine objects behind this view (null once the window
  // that held them is gone).
  QWebEngineView* widget() const { return widget_; }
  WebPage* page() const;

 private:
  void run_early_scripts();

  QPointer<QWebEngineView> widget_;
  WebProfile& profile_;
  // The engine drops scripts evaluated before a view's first document has loaded, so they
  // wait here until then and run in order.
  bool first_load_finished_ = false;
  std::vector<QString> early_scripts_;
  QMetaObject::Connection first_load_connection_;
};

}  // namespace velmoran::platform::qt
