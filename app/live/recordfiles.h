// The files of the recording: what the writer needs of the file system
// (so that a test can give it one that refuses), and the ordinary one.
// Plain C++ without Qt (morvell_live_model).
#pragma once

#include <cstdio>
#include <string>

namespace morvell {

class TRecordFiles {
 public:
  virtual ~TRecordFiles() = default;
  // Makes the folder (and its parents); false with Error() when it cannot be.
  virtual bool MakeFolder(const std::string& folder) = 0;
  virtual bool Exists(const std::string& path) const = 0;
  // Opens a new file for writing (the previous one is closed first).
  virtual bool Open(const std::string& path) = 0;
  // Appends to the open file and hands it to the system; false with Error().
  virtual bool Write(const std::string& data) = 0;
  virtual bool Flush() = 0;
  virtual void Close() = 0;
  // Why the last call failed, as the system says it.
  virtual std::string Error() const = 0;
};

// The files of the system (stdio, flushed at each Flush).
class TDiskRecordFiles : public TRecordFiles {
 public:
  ~TDiskRecordFiles() override { Close(); }
  bool MakeFolder(const std::string& folder) override;
  bool Exists(const std::string& path) const override;
  bool Open(const std::string& path) override;
  bool Write(const std::string& data) override;
  bool Flush() override;
  void Close() override;
  std::string Error() const override { return error_; }

 private:
  bool Fail();
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace morvell
