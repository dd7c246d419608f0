// Checks the version resource of each file named on the command line:
//   version_resource_check <major.minor.patch> <product name> <file>...
// Each must carry that version as its file and product version, both in the
// fixed part and as text, the product name, a description, the company and
// the copyright. Prints one
// line per mismatch and answers 1 on any.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

struct Version {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
};

// Reading stops after the third number, so "1.2.3-x" also parses, as 1.2.3. The text as given is
// still compared in full with the version strings.
bool ParseVersion(const char* text, Version& version) {
  return std::sscanf(text, "%u.%u.%u", &version.major, &version.minor,
                     &version.patch) == 3;
}

// Looks in the 040904B0 block alone, so a string stored only under another language or code page
// counts as missing. A missing string and an empty one both come back as "". The value found
// points into `info`, and the result is a copy of it.
std::string StringValue(const std::vector<char>& info, const char* name) {
  const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), path.c_str(), &value, &length) ||
      value == nullptr || length == 0) {
    return {};
  }
  return std::string(static_cast<const char*>(value));
}

int CheckFile(const char* file, const Version& version,
              std::string_view versionText, std::string_view product) {
  int failures = 0;
  // Reports a mismatch and counts it without leaving, so one run lists all that is wrong with a
  // file. Only a resource that is absent or unreadable ends the check early, as nothing is left to
  // compare.
  auto fail = [&](const std::string& what) {
    std::printf("%s: %s\n", file, what.c_str());
    ++failures;
  };

  const DWORD size = GetFileVersionInfoSizeA(file, nullptr);
  if (size == 0) {
    fail("no version resource");
    return failures;
  }
  std::vector<char> info(size);
  if (!GetFileVersionInfoA(file, 0, size, info.data())) {
    fail("version resource unreadable");
    return failures;
  }

  void* fixedValue = nullptr;
  UINT fixedLength = 0;
  if (!VerQueryValueA(info.data(), "\\", &fixedValue, &fixedLength) ||
      fixedLength < sizeof(VS_FIXEDFILEINFO)) {
    fail("no fixed version information");
  } else {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(fixedValue);
    // Each 32-bit half holds two 16-bit numbers: 1.2.3 gives 0x00010002 and 0x00030000. The low
    // word of the second is the fourth number, which must therefore be 0.
    const DWORD high = (version.major << 16) | version.minor;
    const DWORD low = version.patch << 16;
    if (fixed->dwSignature != VS_FFI_SIGNATURE) fail("bad fixed signature");
    if (fixed->dwFileVersionMS != high || fixed->dwFileVersionLS != low) {
      fail("wrong fixed file version");
    }
    if (fixed->dwProductVersionMS != high || fixed->dwProductVersionLS != low) {
      fail("wrong fixed product version");
    }
  }

  struct Expected {
    const char* name;
    std::string_view text;
  };
  const Expected texts[] = {
      {"FileVersion", versionText},
      {"ProductVersion", versionText},
      {"ProductName", product},
  };
  for (const Expected& expected : texts) {
    const std::string actual = StringValue(info, expected.name);
    if (actual != expected.text) {
      fail(std::string(expected.name) + " is \"" + actual + "\", not \"" +
           std::string(expected.text) + "\"");
    }
  }
  // These texts are not known to the caller, so any that is not empty will do.
  for (const char* name :
       {"FileDescription", "CompanyName", "LegalCopyright"}) {
    if (StringValue(info, name).empty()) fail(std::string("no ") + name);
  }
  if (StringValue(info, "OriginalFilename").empty()) {
    fail("no OriginalFilename");
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  Version version;
  if (argc < 4 || !ParseVersion(argv[1], version)) {
    std::printf("usage: %s <major.minor.patch> <product> <file>...\n",
                argc > 0 ? argv[0] : "version_resource_check");
    // 2 tells a wrong command line from a mismatch, which answers 1.
    return 2;
  }
  int failures = 0;
  for (int i = 3; i < argc; ++i) {
    // The version goes in twice, as numbers for the fixed part and as typed for the strings. A
    // failing file does not stop the ones after it.
    failures += CheckFile(argv[i], version, argv[1], argv[2]);
  }
  if (failures == 0) std::printf("all version resources match %s\n", argv[1]);
  return failures == 0 ? 0 : 1;
}
