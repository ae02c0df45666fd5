/*
 * Keeps the settings in a line-based text file with "[key path]" sections and escaped "name=text"
 * lines. OpenKey reads and parses the whole file into keys_, and Read answers from that copy only.
 * Each Write takes a lock on the folder, reads the file again, merges the one value and replaces
 * the file atomically. That way, values written by another running instance survive, and a crash
 * leaves either the old file or the new one. A damaged file is copied to ".bad" before its first
 * rewrite, which then keeps only the lines that could be read.
 */
#include "settings/settings_store_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "base/logger.h"

namespace {

// ReadFile stops as soon as the text grows past this size, so at most one 16 KiB buffer beyond it
// is ever held.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
constexpr std::string_view kHeaderLine =
    "# Tesmar settings. One value per line: name=text, escaped. Edit only while Tesmar is "
    "closed.\n";
constexpr char kHexDigits[] = "0123456789ABCDEF";

using Key = SettingsStoreFile::Key;

// Missing and Clean both count as undamaged; Missing has no keys and is the first start.
enum class FileState { Missing, Clean, Damaged };

struct FileContents {
  FileState state = FileState::Missing;
  std::vector<Key> keys;
  std::string problem;  // why the file is damaged
};

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// Names also escape '=', '[' and '#' so that a name cannot end early at '=' or be read back as a
// section or a comment line. For example, the name "a=b" is written as "a\x3Db". Values escape
// only backslashes and control characters, because everything after the first '=' is the value.
std::string Escape(std::string_view text, bool isName) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (IsControl(c) || (isName && (c == '=' || c == '[' || c == '#'))) {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Gives nullopt for a trailing lone backslash, an unknown escape letter or an \x without two hex
// digits; Parse then counts the line as damaged.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) {
      return std::nullopt;
    }
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        // Needs two characters after the 'x', so "\x4" at the end of the text fails.
        if (i + 2 >= text.size()) {
          return std::nullopt;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
          return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

Key& FindOrAddKey(std::vector<Key>& keys, const std::string& path) {
  const auto it =
      std::find_if(keys.begin(), keys.end(), [&](const Key& key) { return key.path == path; });
  if (it != keys.end()) {
    return *it;
  }
  keys.push_back(Key{path, {}});
  return keys.back();
}

const std::string* FindValue(const Key& key, const std::string& name) {
  for (const auto& [valueName, text] : key.values) {
    if (valueName == name) {
      return &text;
    }
  }
  return nullptr;
}

// Parses the whole text; lines that cannot be read are skipped and make the result damaged.
FileContents Parse(std::string_view text) {
  FileContents contents;
  contents.state = FileState::Clean;
  // Stays null until the first section line, so a name=text line before any section is unreadable.
  Key* current = nullptr;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // A CRLF line ending is accepted as well as LF.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    // A tab may stand raw in a line, but any other control character makes it unreadable.
    const bool hasControl = std::any_of(line.begin(), line.end(), [](char c) {
      return c != '\t' && IsControl(static_cast<unsigned char>(c));
    });
    bool good = !hasControl;
    if (good && line.front() == '[') {
      // A lone "[" fails here, while "[]" is accepted and opens a key with an empty path.
      good = line.back() == ']' && line.size() >= 2;
      if (good) {
        current = &FindOrAddKey(contents.keys, std::string(line.substr(1, line.size() - 2)));
      }
    } else if (good) {
      const std::size_t equals = line.find('=');
      std::optional<std::string> name;
      std::optional<std::string> value;
      if (current != nullptr && equals != std::string_view::npos && equals > 0) {
        name = Unescape(line.substr(0, equals));
        value = Unescape(line.substr(equals + 1));
      }
      // A duplicate name in the same section is unreadable; the first occurrence is the one kept.
      good = name && value && !name->empty() && FindValue(*current, *name) == nullptr;
      if (good) {
        current->values.emplace_back(std::move(*name), std::move(*value));
      }
    }
    // Only the first bad line is reported in problem, but every good line after it is still kept.
    if (!good && contents.state == FileState::Clean) {
      contents.state = FileState::Damaged;
      contents.problem = "line " + std::to_string(lineNumber) + " cannot be read";
    }
  }
  return contents;
}

// Key paths go out unescaped between brackets; OpenKey refuses paths holding ']' or control
// characters, so a written section line always parses back.
std::string Format(const std::vector<Key>& keys) {
  std::string out(kHeaderLine);
  for (const Key& key : keys) {
    out += '[';
    out += key.path;
    out += "]\n";
    for (const auto& [name, text] : key.values) {
      out += Escape(name, true);
      out += '=';
      out += Escape(text, false);
      out += '\n';
    }
  }
  return out;
}

FileContents ReadFile(const std::filesystem::path& file) {
  FileContents contents;
  // Non-blocking, so that a pipe put in place of the file cannot hang the start.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Only a missing file or a missing folder counts as a first start; any other open error, such
    // as a permission error, marks the file damaged.
    if (errno == ENOENT || errno == ENOTDIR) {
      return contents;  // missing: a first start
    }
    contents.state = FileState::Damaged;
    contents.problem = std::strerror(errno);
    return contents;
  }
  std::string text;
  struct stat info {};
  // Anything but a regular file, such as a folder or a device, is refused as damaged without being
  // read.
  bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (good) {
    char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        good = n == 0;
        break;
      }
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > kMaxFileBytes) {
        good = false;
        break;
      }
    }
  }
  ::close(fd);
  if (!good) {
    contents.state = FileState::Damaged;
    contents.problem = text.size() > kMaxFileBytes ? "larger than 1 MiB" : "cannot be read";
    return contents;
  }
  return Parse(text);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Temporary file in the same folder, flushed to the disk, renamed over the file: a crash leaves
// the old file or the new one, never half of one.
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
  // The six X characters are replaced by mkostemp, which creates the file with a unique name
  // beside the target so the rename stays within one file system.
  std::string tempName = file.string() + ".XXXXXX";
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  bool good = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  good = ::close(fd) == 0 && good;
  good = good && ::rename(tempName.c_str(), file.c_str()) == 0;
  if (!good) {
    // errno is saved across the unlink so that the caller's log shows the cause of the failed
    // write, fsync, close or rename.
    const int error = errno;
    ::unlink(tempName.c_str());
    errno = error;
    return false;
  }
  const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);  // makes the rename itself durable; the file is complete either way
    ::close(folder);
  }
  return true;
}

// Two running instances take turns at reading and rewriting the file.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // flock is retried while a signal interrupts it. The lock lasts until the descriptor is closed
    // in the destructor.
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) {
      ::close(fd_);  // releases the lock
    }
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// The file that a write replaces: the target of a symbolic link, so the link survives.
std::filesystem::path WriteTarget(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(file, ec)) {
    return file;
  }
  // canonical resolves every link in the chain; if that fails, the link itself is replaced.
  std::filesystem::path target = std::filesystem::canonical(file, ec);
  return ec ? file : target;
}

}  // namespace

SettingsStoreFile::SettingsStoreFile(std::filesystem::path file, Logger* logger)
    : file_(std::move(file)), logger_(logger) {}

std::filesystem::path SettingsStoreFile::BackupFile() const {
  return std::filesystem::path(file_.string() + ".bad");
}

bool SettingsStoreFile::OpenKey(const std::string& keyPath) {
  CloseKey();
  // The path is later written raw between brackets, so ']' or a control character in it would
  // produce a section line that cannot be read back.
  const bool goodPath =
      !keyPath.empty() && std::none_of(keyPath.begin(), keyPath.end(), [](char c) {
        return IsControl(static_cast<unsigned char>(c)) || c == ']';
      });
  if (file_.empty() || !goodPath) {
    return false;
  }
  // Damage found here only sets damaged_ and logs a warning; the readable values still become
  // keys_.
  FileContents contents = ReadFile(file_);
  keys_ = std::move(contents.keys);
  damaged_ = contents.state == FileState::Damaged;
  if (damaged_ && logger_ != nullptr) {
    logger_->Warn("settings file " + file_.string() + " is damaged (" + contents.problem +
                  "): defaults are used where it cannot be read; the file is left as it is");
  }
  keyPath_ = keyPath;
  return true;
}

void SettingsStoreFile::CloseKey() {
  // Only the path is forgotten; keys_ stays as read until the next OpenKey or Write.
  keyPath_.reset();
}

std::optional<std::string> SettingsStoreFile::Read(const std::string& name) const {
  if (!keyPath_) {
    return std::nullopt;
  }
  for (const Key& key : keys_) {
    if (key.path == *keyPath_) {
      const std::string* text = FindValue(key, name);
      return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
    }
  }
  return std::nullopt;
}

bool SettingsStoreFile::Write(const std::string& name, const std::string& text) {
  if (!keyPath_) {
    return false;
  }
  // The lock, the fresh read, the backup and the replacement all act on the link's target, so the
  // symbolic link itself stays in place.
  const std::filesystem::path target = WriteTarget(file_);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  FolderLock lock(target.parent_path());

  // Read again under the lock instead of trusting keys_, so that values another instance wrote
  // since OpenKey are merged instead of lost.
  FileContents now = ReadFile(target);
  if (now.state == FileState::Damaged) {
    // Keep what could not be read: the new file will hold only the values that could.
    std::filesystem::copy_file(target, target.string() + ".bad",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      if (logger_ != nullptr) {
        logger_->Error("settings value " + name + " not saved: the damaged settings file " +
                       target.string() + " could not be copied aside (" + ec.message() + ")");
      }
      return false;
    }
  }
  Key& key = FindOrAddKey(now.keys, *keyPath_);
  const std::string* stored = FindValue(key, name);
  // An unchanged value in a clean file needs no rewrite. A damaged file is always rewritten, so
  // that the readable copy replaces it.
  if (stored != nullptr && *stored == text && now.state == FileState::Clean) {
    keys_ = std::move(now.keys);
    damaged_ = false;
    return true;
  }
  if (stored != nullptr) {
    for (auto& value : key.values) {
      if (value.first == name) {
        value.second = text;
      }
    }
  } else {
    key.values.emplace_back(name, text);
  }
  if (!ReplaceFile(target, Format(now.keys))) {
    if (logger_ != nullptr) {
      logger_->Error("settings value " + name + " not saved: cannot write " + target.string() +
                     " (" + std::strerror(errno) + ")");
    }
    return false;
  }
  // After a successful write the file holds only readable lines, so the store no longer counts as
  // damaged.
  keys_ = std::move(now.keys);
  damaged_ = false;
  return true;
}

std::filesystem::path SettingsFileFor(const char* xdgConfigHome, const char* home) {
  std::filesystem::path folder;
  // An XDG_CONFIG_HOME that is not an absolute path is ignored and HOME is used instead.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    folder = xdgConfigHome;  // XDG ignores a relative path
  } else if (home != nullptr && home[0] == '/') {
    folder = std::filesystem::path(home) / ".config";
  } else {
    // With neither variable usable, the empty path makes OpenKey fail, so reads find nothing and
    // writes are skipped.
    return {};
  }
  // For example, HOME=/home/u with no XDG_CONFIG_HOME gives /home/u/.config, then the program's
  // folder, then settings.conf.
  return folder / "tesmar" / "settings.conf";
}

std::filesystem::path DefaultSettingsFile() {
  const char* home = std::getenv("HOME");
  // An empty HOME is treated like an unset one, and the home folder comes from the user's passwd
  // entry.
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return SettingsFileFor(std::getenv("XDG_CONFIG_HOME"), home);
}
