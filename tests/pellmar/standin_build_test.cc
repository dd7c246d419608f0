// The tests link the test build of the stand-in, which has the shipped
// build's SONAME and DLL name: the one copy in the process must be the test
// build, and Halvex, which names the stand-in only by that name, must call
// into it. PELLMAR_TEST_BUILD_DIR names the test build's folder and
// PELLMAR_TEST_BUILD_FILE its file.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <halvex/utility.h>
#include <pellmar/controls.h>
#include <pellmar/utility/small_block_allocator.h>
#include <pellmar/utility/u16string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#if defined(_WIN32)
// The file of the module that holds `address`.
std::string ModuleFileOf(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<const char*>(address), &module)) {
    return {};
  }
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  return std::string(path, length);
}

// Wine shows the build's files on drive Z:, with backslashes, in any case.
std::string Comparable(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  if (path.rfind("\\", 0) == 0) path = "Z:" + path;
  for (char& c : path) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return path;
}
#else
std::string ModuleFileOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

std::string Comparable(const std::string& path) { return path; }
#endif

std::string FolderOf(const std::string& path) {
  const auto end = path.find_last_of("/\\");
  return end == std::string::npos ? std::string() : path.substr(0, end);
}

template <class Function>
const void* AddressOf(Function* function) {
  return reinterpret_cast<const void*>(function);
}

TEST(StandinBuildTest, TheServicesAndTheControlsComeFromTheTestBuild) {
  const std::string services =
      ModuleFileOf(AddressOf(&pellmar::utility::SmallBlockAllocator::Allocate));
  const std::string controls =
      ModuleFileOf(AddressOf(&pellmar::controls::ResetControls));
  EXPECT_EQ(Comparable(FolderOf(services)), Comparable(PELLMAR_TEST_BUILD_DIR))
      << services;
  EXPECT_EQ(Comparable(FolderOf(controls)), Comparable(PELLMAR_TEST_BUILD_DIR))
      << controls;
}

#if !defined(_WIN32)
TEST(StandinBuildTest, OneCopyOfTheStandinIsMapped) {
  std::ifstream maps("/proc/self/maps");
  ASSERT_TRUE(maps.is_open());
  std::set<std::string> standins;
  for (std::string line; std::getline(maps, line);) {
    const auto path = line.find('/');
    if (path != std::string::npos &&
        line.find("/libpellmar.so", path) != std::string::npos) {
      standins.insert(line.substr(path));
    }
  }
  EXPECT_EQ(standins, std::set<std::string>{PELLMAR_TEST_BUILD_FILE});
}
#endif

// The first translation builds its map through the stand-in's allocator.
TEST(StandinBuildTest, HalvexAllocatesThroughTheControls) {
  pellmar::utility::U16String name =
      pellmar::utility::AsciiToUTF16("ZeltWav", 7);
  halvex::utility::U16String guid;
  pellmar::controls::FailEveryAllocation(true);
  const bool translated =
      halvex::utility::TranslateFromHumanReadableMediaHandler(std::move(name),
                                                              guid);
  pellmar::controls::ResetControls();
  EXPECT_FALSE(translated);
  EXPECT_TRUE(halvex::utility::TranslateFromHumanReadableMediaHandler(
      pellmar::utility::AsciiToUTF16("ZeltWav", 7), guid));
}

}  // namespace
