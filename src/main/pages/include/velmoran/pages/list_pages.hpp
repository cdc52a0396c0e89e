#pragma once
#include <span>
#include <string>
#include <string_view>

#include "velmoran/pages/download.hpp"
#include "velmoran/storage/store.hpp"

namespace velmoran::pages {

// How many visits the history page shows; the caller passes it to recent_visits.
inline constexpr int history_page_limit = 300;

// The row title of a history or bookmark entry: its title unless that is blank.
std::string row_label(std::string_view title, std::string_view url);

// Page bodies, rows in the order given (history and bookmarks newest first as the Store
// returns them).
std::string history_page_body(std::span<const storage::Visit> visits);
std::string bookmarks_page_body(std::span<const storage::Bookmark> bookmarks);
// `downloads` in start order; rows are drawn newest first.
std::string downloads_page_body(std::span<const Download> downloads);

// The same bodies wrapped by internal_page_html: whole pages ready to write.
std::string history_page(std::span<const storage::Visit> visits);
std::string bookmarks_page(std::span<const storage::Bookmark> bookmarks);
std::string downloads_page(std::span<const Download> downloads);

}  // namespace velmoran::pages
