#pragma once
#include <string>
#include <string_view>

namespace velmoran::shell {

// The title the tab strip shows for an address; also the title stored with visits and
// bookmarks. VYR: the site target; web: host and port; empty or "data:": "New tab";
// anything else: the address itself.
std::string page_label(std::string_view address);

// Where the tab strip asks for a tab's icon: "https://" + host + "/favicon.ico" for VYR and
// web addresses (always https, also for an http page), empty text otherwise so the strip
// shows its globe.
std::string site_icon_address(std::string_view address);

// The text after "vyr://" with every trailing "/" removed.
std::string site_target(std::string_view vyr_address);

}  // namespace velmoran::shell
