#ifndef HALVEX_TOOLS_HALVEX_COMMANDS_NOTE_NAMING_H_
#define HALVEX_TOOLS_HALVEX_COMMANDS_NOTE_NAMING_H_

#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/outcome.h"
#include "text/pitch_names.h"

namespace halvex::tool {

// How the subcommands that print note names name them.
struct NamingOptions {
  bool flatsOnly = false;
  bool ascii = false;
  std::optional<std::string> translations;  // a translation file, UTF-8
  std::optional<std::string> language;  // one of the shipped files: fr, it, es
};

// --flats, --ascii, --lang and --translations.
void AddNamingOptions(CLI::App& command, NamingOptions& options);

// The translations of `options` installed for the life of the object, the
// letters restored to the library's own when it ends, so that in-process
// runs do not leak into one another. Reads and checks each file first: a
// failed read marks `outcome` as such, a malformed file as bad usage, and
// installs nothing; installed() says whether the command may go on.
class InstalledNaming {
 public:
  InstalledNaming(const NamingOptions& options, const std::string& command,
                  Console& console, Outcome& outcome);
  InstalledNaming(const InstalledNaming&) = delete;
  InstalledNaming& operator=(const InstalledNaming&) = delete;
  ~InstalledNaming();

  bool installed() const { return installed_; }
  std::string Name(MidiNumber midi) const;
  // A note name in scientific pitch notation or with the installed letters.
  ReadName Read(std::string_view text) const;

 private:
  const NamingOptions& options_;
  LetterNames letters_;
  bool installed_ = false;
  bool changed_ = false;
};

}  // namespace halvex::tool

#endif  // HALVEX_TOOLS_HALVEX_COMMANDS_NOTE_NAMING_H_
