/*
 * Draws a one-line text bar on stderr and redraws it in place with a carriage return and the ANSI
 * erase-to-end-of-line code. Start sets the step count that Show divides by, so it comes first;
 * Clear erases only a bar that was drawn.
 */
#include "progressbar.h"

#include <algorithm>

namespace morvell::cli {

namespace {
constexpr int kBarWidth = 30;
}

void ProgressBar::Start(long total) { total_ = std::max(total, 1L); }

void ProgressBar::Show(long done, const std::string& what) {
  if (!terminal_) return;
  const long filled = std::clamp(done * kBarWidth / total_, 0L, static_cast<long>(kBarWidth));
  err_ << "\r\033[K[" << std::string(static_cast<size_t>(filled), '#')
       << std::string(static_cast<size_t>(kBarWidth - filled), '.') << "] " << done << '/' << total_ << ' ' << what;
  err_.flush();
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!drawn_) return;
  err_ << "\r\033[K";
  err_.flush();
  drawn_ = false;
}

}  // namespace morvell::cli
