/*
 * Wraps one stdio file that records are written to, plus a folder helper; every failing call
 * returns false and leaves a readable reason in error_.
 */
#include "live/recordfiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace morvell {

// Must be called right after the failing C call, before anything else can change errno.
bool TDiskRecordFiles::Fail() {
  error_ = std::strerror(errno);
  return false;
}

// create_directories reports no error for a folder that already exists, so the second check
// catches a path that exists but is not a folder.
bool TDiskRecordFiles::MakeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    error_ = error.message();
    return false;
  }
  if (!std::filesystem::is_directory(folder, error)) {
    error_ = std::make_error_code(std::errc::not_a_directory).message();
    return false;
  }
  return true;
}

bool TDiskRecordFiles::Exists(const std::string& path) const {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool TDiskRecordFiles::Open(const std::string& path) {
  Close();
  // "x": a file that appeared meanwhile is never overwritten.
  file_ = std::fopen(path.c_str(), "wbx");
  return file_ != nullptr || Fail();
}

// A short write counts as a failure.
bool TDiskRecordFiles::Write(const std::string& data) {
  if (file_ == nullptr) return false;
  return std::fwrite(data.data(), 1, data.size(), file_) == data.size() || Fail();
}

bool TDiskRecordFiles::Flush() {
  if (file_ == nullptr) return false;
  return std::fflush(file_) == 0 || Fail();
}

void TDiskRecordFiles::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace morvell
