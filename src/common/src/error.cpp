/*
 * Overview: each Error owns its message and shares its cause through a shared_ptr to a const
 * Error. Copies therefore share the chain below them, and chain() and describe() walk the cause
 * pointers until they reach null.
 */
#include "velmoran/error.hpp"

namespace velmoran {

Error::Error(std::string message) : message_(std::move(message)) {}

Error::Error(std::string message, Error cause)
    : message_(std::move(message)), cause_(std::make_shared<const Error>(std::move(cause))) {}

std::vector<std::string> Error::chain() const {
  std::vector<std::string> messages;
  for (const Error* e = this; e != nullptr; e = e->cause()) messages.push_back(e->message());
  return messages;
}

// Example: Error("cannot save", Error("disk full")) gives "cannot save: disk full". Only the
// outermost message has no separator in front of it.
std::string Error::describe() const {
  std::string text;
  for (const Error* e = this; e != nullptr; e = e->cause()) {
    if (e != this) text += ": ";
    text += e->message();
  }
  return text;
}

}  // namespace velmoran
