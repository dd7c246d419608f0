/*
 * Lists the native media handlers as JSON lines, tab-separated columns or aligned columns. All
 * rows are collected first, then handlers without a name are reported on the error stream, and
 * only then is the list printed. A handler without a name keeps its row, so the list is complete
 * even when the exit status says something was not found.
 */
#include <iomanip>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <halvex/text.h>
#include <halvex/utility.h>

#include "commands/command_table.h"
#include "commands/native_handlers.h"

namespace halvex::tool {
namespace {

struct HandlerRow {
  int index;
  bool named;  // false only when the library could not allocate the name
  std::string name;
  std::string guid;
};

// Gives one row for each index in ascending order, so a row's position equals its index.
std::vector<HandlerRow> HandlerRows() {
  std::vector<HandlerRow> rows;
  for (int index = 0; index < utility::kNativePluginCount; ++index) {
    const utility::U16String guid = GuidOfIndex(index);
    utility::U16String name;
    const bool named =
        utility::TranslateToHumanReadableMediaHandler(guid, name);
    rows.push_back(
        {index, named, utility::ToUtf8(name), utility::ToUtf8(guid)});
  }
  return rows;
}

// The parser does not make these flags exclude each other; ListHandlers ranks them: json first,
// then tsv, then aligned.
struct ListOptions {
  bool json = false;
  bool tsv = false;
  bool aligned = false;
};

// The index is passed as text so that the header line can go through the same function and share
// the column widths.
void PrintRow(const std::string& index, const std::string& name,
              const std::string& guid, bool tabs, std::ostream& out) {
  if (tabs) {
    out << index << '\t' << name << '\t' << guid << '\n';
    return;
  }
  // setw holds for one item only and must be repeated, while left stays set on the stream. Index
  // "12" is followed by five spaces to fill its 7 places. A name of 13 characters or more would
  // touch the GUID.
  out << std::left << std::setw(7) << index << std::setw(13) << name << guid
      << '\n';
}

// Without flags, piped output gets tabs and a terminal gets aligned columns; --aligned keeps the
// alignment in a pipe, and --tsv together with --aligned gives tabs.
void ListHandlers(const ListOptions& options, Console& console,
                  Outcome& outcome) {
  const std::vector<HandlerRow> rows = HandlerRows();
  for (const HandlerRow& row : rows) {
    if (row.named) continue;
    console.err << "halvex handlers: no name for handler " << row.index << '\n';
    outcome.MarkNotFound();
  }
  // JSON returns before the header, since each object carries its own keys.
  if (options.json) {
    for (const HandlerRow& row : rows) {
      console.out << nlohmann::json{{"index", row.index},
                                    {"name", row.name},
                                    {"guid", row.guid}}
                         .dump()
                  << '\n';
    }
    return;
  }
  // Tabs for programs that take columns (cut -f2), aligned for people.
  const bool tabs =
      options.tsv || (!options.aligned && !console.outputIsTerminal);
  PrintRow("index", "name", "GUID", tabs, console.out);
  for (const HandlerRow& row : rows) {
    PrintRow(std::to_string(row.index), row.name, row.guid, tabs, console.out);
  }
}

}  // namespace

void AddHandlersCommand(CLI::App& app, Console& console, Outcome& outcome) {
  // Shared with the callback, which runs after this function has returned.
  auto list = std::make_shared<ListOptions>();
  CLI::App* handlers = app.add_subcommand(
      "handlers",
      "Lists the native media handlers: index, name and GUID, in columns "
      "separated by a tab when standard output is not a terminal and "
      "aligned on one");
  handlers->add_flag("--json", list->json, "One JSON object per handler");
  handlers->add_flag("--tsv", list->tsv, "Columns separated by a tab");
  handlers->add_flag("--aligned", list->aligned, "Columns aligned by spaces");
  handlers->callback(
      [list, &console, &outcome] { ListHandlers(*list, console, outcome); });
}

}  // namespace halvex::tool
