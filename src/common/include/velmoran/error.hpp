#pragma once
#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace velmoran {

// A failure: one outer message and an optional cause, forming a chain from the
// most general description down to the root reason.
class Error {
 public:
  explicit Error(std::string message);
  Error(std::string message, Error cause);

  const std::string& message() const { return message_; }
  const Error* cause() const { return cause_.get(); }

  // Messages from the outermost to the root cause.
  std::vector<std::string> chain() const;
  // The chain joined with ": ", for logs and command-line output.
  std::string describe() const;

 private:
  std::string message_;
  std::shared_ptr<const Error> cause_;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) {
  return std::unexpected(Error(std::move(message)));
}
inline std::unexpected<Error> fail(std::string message, Error cause) {
  return std::unexpected(Error(std::move(message), std::move(cause)));
}

}  // namespace velmoran
