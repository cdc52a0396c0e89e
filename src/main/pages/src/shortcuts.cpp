/*
 * Fills the key-name function into the shortcut script and joins it with the console
 * instrumentation for new content documents.
 */
#include "velmoran/pages/shortcuts.hpp"

#include "text.hpp"
#include "velmoran/embedded/key_name_js.hpp"
#include "velmoran/embedded/shortcut_key_js.hpp"
#include "velmoran/pages/console.hpp"

namespace velmoran::pages {

std::string_view key_name_function() { return assets::key_name_js; }

std::string shortcut_key_script() {
  // Every "__KEY_NAME__" placeholder in the embedded script is replaced by the key-name function
  // expression.
  return text::replace_all(assets::shortcut_key_js, "__KEY_NAME__", key_name_function());
}

std::string content_document_creation_script() {
  return shortcut_key_script() + "\n" + std::string(instrumentation_script());
}

}  // namespace velmoran::pages
