#include "velmoran/unicode_text.hpp"
#include "velmoran/vyr/wire_format.hpp"

namespace velmoran::vyr {

std::string affiliate_url(std::string_view url, const std::optional<std::string>& attribution) {
  constexpr std::string_view prefix = "vyr-aff:";
  if (!attribution || !std::string_view(*attribution).starts_with(prefix)) {
    return std::string(url);
  }
  const std::string_view code =
      trim_unicode_whitespace(std::string_view(*attribution).substr(prefix.size()));
  if (code.empty()) return std::string(url);
  // The code goes in verbatim: sites hand out codes that are already URL-safe.
  std::string tagged(url);
  tagged += url.find('?') != std::string_view::npos ? '&' : '?';
  tagged += "vyr_aff=";
  tagged += code;
  return tagged;
}

}  // namespace velmoran::vyr
