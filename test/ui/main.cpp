// The UI tests' own main: Qt needs its application object before any widget or pixmap, and on a
// machine without a display it needs the offscreen platform and a private runtime folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);

  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // mkdtemp makes the folder with mode 0700, which Qt insists on for XDG_RUNTIME_DIR.
  std::string runtimeDir = (std::filesystem::temp_directory_path() / "tesmar-ui-test-XXXXXX");
  if (mkdtemp(runtimeDir.data()) == nullptr) {
    return 1;
  }
  setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);

  int result = 0;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(runtimeDir, ignored);
  return result;
}
