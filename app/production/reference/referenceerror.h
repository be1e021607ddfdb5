// The one error the reference instrument classes raise: its text is the
// message the window that started the operation shows.
#pragma once

#include <stdexcept>
#include <string>

namespace morvell {

class TReferenceError : public std::runtime_error {
 public:
  explicit TReferenceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace morvell
