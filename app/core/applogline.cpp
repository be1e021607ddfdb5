#include "core/applogline.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvell {

namespace {

constexpr int kBlanks = 25;

// Writes all of `data` to `fd`; false on any short or failed write.
bool WriteAll(int fd, const QByteArray& data) {
  const char* p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

// Opens the log for appending, held exclusively while the line is written.
class ExclusiveLog {
 public:
  explicit ExclusiveLog(const QString& path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) Close();
  }
  ~ExclusiveLog() { Close(); }
  ExclusiveLog(const ExclusiveLog&) = delete;
  ExclusiveLog& operator=(const ExclusiveLog&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int64_t Size() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  }
  bool Append(const QByteArray& line) {
    const off_t before = ::lseek(fd_, 0, SEEK_END);
    if (WriteAll(fd_, line)) return true;
    // Take back a partial line so the log never holds a torn entry.
    if (before >= 0) {
      [[maybe_unused]] const int rc = ::ftruncate(fd_, before);
    }
    return false;
  }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

// Replaces the file by one holding only `line`, through a temporary file.
bool ReplaceWithLine(const QString& path, const QByteArray& line) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(line) != line.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace

QByteArray FormatLogLine(const QString& text, const QDateTime& when) {
  QByteArray line = text.toUtf8();
  line.append(QByteArray(kBlanks, ' '));
  // Russian short date and long time, digits in the C locale.
  line.append(when.toString(QStringLiteral("dd.MM.yyyy H:mm:ss")).toUtf8());
  line.append('\n');
  return line;
}

bool AppendLogLine(const QString& text, const QString& path) {
  ExclusiveLog log(path);
  if (!log.IsOpen()) return false;
  return log.Append(FormatLogLine(text, QDateTime::currentDateTime()));
}

bool AppendLogLine(const QString& text, const QString& path, int64_t sizeLimit) {
  const QByteArray line = FormatLogLine(text, QDateTime::currentDateTime());
  ExclusiveLog log(path);
  if (!log.IsOpen()) return false;
  if (log.Size() > sizeLimit) return ReplaceWithLine(path, line);
  return log.Append(line);
}

}  // namespace morvell
