#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <pellmar/standin/trace_settings.h>

namespace {

namespace trace = pellmar::trace;

enum class Access { kWrite, kReadOnly };

// Points the process's standard error at a file while it lives.
class StandardErrorRedirect {
 public:
#if defined(_WIN32)
  StandardErrorRedirect(const std::filesystem::path& path, Access access)
      : saved_(::GetStdHandle(STD_ERROR_HANDLE)) {
    file_ = ::CreateFileW(
        path.c_str(), access == Access::kWrite ? GENERIC_WRITE : GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        access == Access::kWrite ? CREATE_ALWAYS : OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file_, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(::SetStdHandle(STD_ERROR_HANDLE, file_));
  }
  ~StandardErrorRedirect() {
    EXPECT_TRUE(::SetStdHandle(STD_ERROR_HANDLE, saved_));
    EXPECT_TRUE(::CloseHandle(file_));
  }

 private:
  HANDLE saved_;
  HANDLE file_;
#else
  StandardErrorRedirect(const std::filesystem::path& path, Access access)
      : saved_(::dup(STDERR_FILENO)) {
    EXPECT_GE(saved_, 0);
    EXPECT_EQ(std::fflush(stderr), 0);
    const int file =
        access == Access::kWrite
            ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
            : ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(file, 0);
    EXPECT_EQ(::dup2(file, STDERR_FILENO), STDERR_FILENO);
    EXPECT_EQ(::close(file), 0);
  }
  ~StandardErrorRedirect() {
    std::clearerr(stderr);
    EXPECT_EQ(::dup2(saved_, STDERR_FILENO), STDERR_FILENO);
    EXPECT_EQ(::close(saved_), 0);
  }

 private:
  int saved_;
#endif
};

class DefaultTraceSinkTest : public ::testing::Test {
 protected:
  void SetUp() override { trace::SetTraceSink(nullptr, nullptr); }
  void TearDown() override { std::filesystem::remove(path_); }

  std::string ReadBack() const {
    std::ifstream file(path_, std::ios::binary);
    EXPECT_TRUE(file.is_open());
    return std::string(std::istreambuf_iterator<char>(file),
                       std::istreambuf_iterator<char>());
  }

  const std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                      "halvex_default_trace_sink_test.txt";
};

TEST_F(DefaultTraceSinkTest, WritesTheBytesUnchanged) {
  // Line ends of both kinds, a byte that text mode on Windows reads as the
  // end of a file, and UTF-8.
  const std::string lines[] = {"<1> <AppStateChanged> <5> State=2\r\n",
                               "bare\n", "\x1A\r\r\n",
                               "\xE2\x99\xAF sharp\r\n"};
  {
    StandardErrorRedirect redirect(path_, Access::kWrite);
    for (const std::string& line : lines) trace::Trace(line.c_str());
  }
  std::string expected;
  for (const std::string& line : lines) expected += line;
  EXPECT_EQ(ReadBack(), expected);
}

TEST_F(DefaultTraceSinkTest, RefusedOutputThrows) {
#if defined(_WIN32)
  // A handle opened for reading only refuses every write.
  { std::ofstream(path_, std::ios::binary) << "read only\n"; }
  StandardErrorRedirect redirect(path_, Access::kReadOnly);
#else
  StandardErrorRedirect redirect("/dev/full", Access::kWrite);
#endif
  EXPECT_THROW(trace::Trace("refused\r\n"), std::runtime_error);
}

}  // namespace
