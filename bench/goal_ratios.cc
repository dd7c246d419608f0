// Reads the JSON output of the benchmark programs, one folder per run, and
// prints each goal's ratio for every run, then its median and range over the
// runs; a goal whose figures a folder lacks (a filtered run) is not measured
// there. A ratio only compares figures of one run: this machine's own speed
// and scaling change from run to run.
//
//   goal_ratios RUN_FOLDER...

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// NaN spreads through arithmetic, so a goal that combines several figures comes out as not
// measured when one of them is. It equals nothing, itself included, so test for it with
// std::isnan.
constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();

// A figure that the run folder holds no median of, as when only some of the
// programs or benchmarks ran: shown as not measured.
struct NotInRun {};

// Median figures of one run, by benchmark name.
struct Run {
  // Keys join the JSON file's stem, a colon and the benchmark's run name, as in
  // "notes_bench:BM_ArithmeticLoop/real_time/threads:8". The methods below append the part from
  // "/real_time" on, so their callers leave it out.
  std::map<std::string, nlohmann::json> medians;

  // Throws NotInRun for an absent name, which PrintGoals catches for that goal and run alone. The
  // reference points into `medians` and lives as long as its entry there.
  const nlohmann::json& Find(const std::string& name) const {
    const auto found = medians.find(name);
    if (found == medians.end()) throw NotInRun{};
    return found->second;
  }
  // Reads the run with one thread. Cost and Added combine two of these figures without converting
  // them, so another unit is an error; it passes PrintGoals' handler and ends the program.
  double Nanoseconds(const std::string& name) const {
    const nlohmann::json& entry = Find(name + "/real_time/threads:1");
    if (entry.at("time_unit") != "ns") {
      throw std::runtime_error(name + " is not timed in ns");
    }
    return entry.at("real_time").get<double>();
  }
  // Below 1 when `name` is the faster one: 30 ns over a baseline of 60 ns gives 0.5.
  double Cost(const std::string& name, const std::string& baseline) const {
    return Nanoseconds(name) / Nanoseconds(baseline);
  }
  // In nanoseconds, and negative when `name` is the faster one: 45 ns against 40 ns gives 5.
  double Added(const std::string& name, const std::string& baseline) const {
    return Nanoseconds(name) - Nanoseconds(baseline);
  }
  // The time of one item, for a benchmark that handles many per iteration.
  double PerItem(const std::string& name) const {
    // A rate of 2e8 items per second gives 1e9 / 2e8 = 5 ns. The benchmark has to report its
    // items, or at() throws.
    return 1e9 / Find(name + "/real_time/threads:1")
                     .at("items_per_second")
                     .get<double>();
  }
  // Throughput with eight threads over that with one: 7.2e8 items per second against 1e8 gives
  // 7.2, where 8 would be perfect scaling. Both thread counts must be in the run, or Find throws
  // NotInRun.
  double Scaling(const std::string& name) const {
    return Find(name + "/real_time/threads:8")
               .at("items_per_second")
               .get<double>() /
           Find(name + "/real_time/threads:1")
               .at("items_per_second")
               .get<double>();
  }
  // A scaling over the arithmetic loop's, both from the same program.
  double RelativeScaling(const std::string& program,
                         const std::string& name) const {
    // The program comes as a separate argument so that one prefix finds both benchmarks. A scaling
    // of 6.3 where the loop reaches 7 gives 0.9: the loss that the loop suffers too is divided
    // out.
    return Scaling(program + ":" + name) /
           Scaling(program + ":BM_ArithmeticLoop");
  }
  // The same division with the program's malloc and free loop as the base: 6 over 4 gives 1.5, and
  // a figure above 1 means that the benchmark scales better than that loop.
  double OverMallocScaling(const std::string& program,
                           const std::string& name) const {
    return Scaling(program + ":" + name) /
           Scaling(program + ":BM_MallocFreeLoop");
  }
  double Throughput8(const std::string& name) const {
    return Find(name + "/real_time/threads:8")
        .at("items_per_second")
        .get<double>();
  }
  // NaN when the run holds no count, as from a program that counts nothing.
  double Allocations(const std::string& name) const {
    // An absent benchmark throws here, while one that is present without a usable count returns
    // NaN below; PrintGoals shows both alike. The count may also be null, because ReadRun turns
    // NaN into null, hence the test for a number.
    const nlohmann::json& entry = Find(name + "/real_time/threads:1");
    const auto count = entry.find("allocs/call");
    if (count == entry.end() || !count->is_number()) return kNotMeasured;
    return count->get<double>();
  }
};

// Takes the JSON files directly in `folder`, not those in folders below it. A file that can't be
// read or parsed throws and so stops the whole program, whereas a folder without JSON files gives
// an empty run, in which no goal is measured.
Run ReadRun(const std::filesystem::path& folder) {
  Run run;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".json") continue;
    std::ifstream stream(file.path());
    std::ostringstream text;
    text << stream.rdbuf();
    // The stream fails when the file did not open. The text fails when nothing was copied into it,
    // so an empty file is reported here too, before the parser sees it.
    if (!stream || !text) {
      throw std::runtime_error("cannot read " + file.path().string());
    }
    // The programs write the spread of figures that are all zero as NaN,
    // which JSON lacks.
    static const std::regex kNotANumber(R"(:\s*-?(NaN|nan|inf|Infinity))");
    // The pattern includes the colon before the value, so the replacement writes it back: ": -inf"
    // becomes ": null". This has to happen on the text, since the parser would reject the whole
    // file.
    const nlohmann::json output = nlohmann::json::parse(
        std::regex_replace(text.str(), kNotANumber, ": null"));
    // The bindings' benchmarks write tables of their own beside these.
    if (!output.is_object() || !output.contains("benchmarks")) continue;
    // "notes_bench.json" gives "notes_bench", so an output file must bear the name of its program
    // for the keys in Goals to find it. The prefix also keeps apart benchmarks that several
    // programs share, such as the arithmetic loop.
    const std::string program = file.path().stem().string();
    for (const nlohmann::json& entry : output.at("benchmarks")) {
      // Entries of single repetitions have no aggregate name and fall to the empty default, so
      // they are dropped with the means and deviations. A benchmark that ran without repetitions
      // therefore leaves no median and counts as not in the run.
      if (entry.value("aggregate_name", "") != "median") continue;
      // The key uses "run_name" because "name" carries the aggregate's suffix. If a key occurs
      // twice, the later entry replaces the earlier.
      run.medians[program + ":" + entry.at("run_name").get<std::string>()] =
          entry;
    }
  }
  return run;
}

// One row of the printed table. Nothing here passes or fails: the reader compares the figure with
// the limit.
struct Goal {
  const char* name;
  // Text for the goal column only, never parsed; empty for a figure that is printed without a
  // goal.
  const char* limit;
  // Called once for each run. It may throw NotInRun or return NaN, and both mean not measured.
  std::function<double(const Run&)> ratio;
};

// Built on the first call and kept until the program ends; rows print in this order. The names
// must match the registered benchmarks to the letter: after a rename the row shows "not measured"
// instead of an error.
const std::vector<Goal>& Goals() {
  static const std::vector<Goal> goals = {
      {"GetNoteString C5, 8-to-1 over the arithmetic loop's", ">= 0.9",
       [](const Run& r) {
         // Needs four entries: this benchmark and BM_ArithmeticLoop, each with one thread and with
         // eight. If a filter left out one of them, the row is not measured for that run.
         return r.RelativeScaling("notes_bench", "BM_GetNoteString/Natural_C5");
       }},
      {"GetNoteString sharp pair, 8-to-1 over the arithmetic loop's", ">= 0.9",
       [](const Run& r) {
         return r.RelativeScaling("notes_bench",
                                  "BM_GetNoteString/SharpPair_ASharpBb4");
       }},
      {"GetNoteString C5, 8-to-1 over the malloc/free loop's", "",
       [](const Run& r) {
         return r.OverMallocScaling("notes_bench",
                                    "BM_GetNoteString/Natural_C5");
       }},
      {"GetNoteString sharp pair, 8-to-1 over the malloc/free loop's", "",
       [](const Run& r) {
         return r.OverMallocScaling("notes_bench",
                                    "BM_GetNoteString/SharpPair_ASharpBb4");
       }},
      {"GetNoteString C5, ns", "",
       [](const Run& r) {
         return r.Nanoseconds("notes_bench:BM_GetNoteString/Natural_C5");
       }},
      {"GetNoteString sharp pair, ns", "",
       [](const Run& r) {
         return r.Nanoseconds(
             "notes_bench:BM_GetNoteString/SharpPair_ASharpBb4");
       }},
      {"GetNoteString C5, allocations per call", "0",
       [](const Run& r) {
         return r.Allocations("notes_bench:BM_GetNoteString/Natural_C5");
       }},
      {"GetNoteString sharp pair, allocations per call", "0",
       [](const Run& r) {
         return r.Allocations(
             "notes_bench:BM_GetNoteString/SharpPair_ASharpBb4");
       }},
      {"SupportsSharpSymbol over the zeroed request", "<= 0.5",
       [](const Run& r) {
         return r.Cost("notes_bench:SupportsSharpSymbol",
                       "notes_bench:ZeroedRequestVistaOrLater");
       }},
      {"SupportsSharpSymbol, ns", "",
       [](const Run& r) {
         return r.Nanoseconds("notes_bench:SupportsSharpSymbol");
       }},
      {"zeroed request, ns", "",
       [](const Run& r) {
         return r.Nanoseconds("notes_bench:ZeroedRequestVistaOrLater");
       }},
      {"GetNoteFromFrequency over the powf rule", "",
       [](const Run& r) {
         return r.Cost("notes_bench:GetNoteFromFrequency",
                       "notes_bench:LiteralPowfRule");
       }},
      {"GetNoteFromFrequency over the log2f one-liner", "",
       [](const Run& r) {
         return r.Cost("notes_bench:GetNoteFromFrequency",
                       "notes_bench:Log2fOneLiner");
       }},
      {"GetNoteFromFrequency, 8-to-1 over the arithmetic loop's", "",
       [](const Run& r) {
         return r.RelativeScaling("notes_bench", "GetNoteFromFrequency");
       }},
      {"Localizer lookup over its table under a shared lock", "<= 0.65",
       [](const Run& r) {
         return r.Cost("localizer_bench:BM_LocalizerLookup",
                       "localizer_bench:BM_SharedLockLookup/table");
       }},
      {"Localizer lookup over the tree under a shared lock", "<= 0.65",
       [](const Run& r) {
         return r.Cost("localizer_bench:BM_LocalizerLookup",
                       "localizer_bench:BM_SharedLockLookup/tree");
       }},
      {"Localizer lookup, 8-to-1 over the arithmetic loop's", ">= 0.9",
       [](const Run& r) {
         return r.RelativeScaling("localizer_bench", "BM_LocalizerLookup");
       }},
      {"Localizer lookup, 8-to-1 over the malloc/free loop's", "",
       [](const Run& r) {
         return r.OverMallocScaling("localizer_bench", "BM_LocalizerLookup");
       }},
      {"Localizer lookup, ns", "",
       [](const Run& r) {
         return r.Nanoseconds("localizer_bench:BM_LocalizerLookup");
       }},
      {"NotifyAppStateChanged over a bare emission", "<= 1.05",
       [](const Run& r) {
         // With a bare emission of 100 ns, the limit allows the report 105 ns.
         return r.Cost("lifecycle_bench:BM_NotifyAppStateChanged",
                       "lifecycle_bench:BM_BareSignalEmission");
       }},
      {"NotifyAppStateChanged, allocations per call", "0",
       [](const Run& r) {
         return r.Allocations("lifecycle_bench:BM_NotifyAppStateChanged");
       }},
      {"IsEventLoopRunning over a bare atomic load", "",
       [](const Run& r) {
         return r.Cost("lifecycle_bench:BM_IsEventLoopRunning",
                       "lifecycle_bench:BM_BareAtomicLoad");
       }},
      {"IsEventLoopRunning over an out-of-line atomic load", "",
       [](const Run& r) {
         return r.Cost("lifecycle_bench:BM_IsEventLoopRunning",
                       "lifecycle_bench:BM_OutOfLineAtomicLoad");
       }},
      {"IsEventLoopRunning, 8-to-1 over the arithmetic loop's", "",
       [](const Run& r) {
         return r.RelativeScaling("lifecycle_bench", "BM_IsEventLoopRunning");
       }},
      {"TranslateToHumanReadable over its same-work baseline", "0.95 to 1.05",
       [](const Run& r) {
         // This limit has two sides, so 0.9 misses it just as 1.1 does.
         return r.Cost(
             "media_handlers_bench:BM_ToName/TranslateToHumanReadable",
             "media_handlers_bench:BM_ToName/SameWork_library_map");
       }},
      {"TranslateToHumanReadable, 8-to-1 over the arithmetic loop's", ">= 0.9",
       [](const Run& r) {
         return r.RelativeScaling("media_handlers_bench",
                                  "BM_ToName/TranslateToHumanReadable");
       }},
      {"TranslateFromHumanReadable over its same-work baseline", "0.95 to 1.05",
       [](const Run& r) {
         return r.Cost(
             "media_handlers_bench:BM_FromName/TranslateFromHumanReadable",
             "media_handlers_bench:BM_FromName/SameWork_library_map");
       }},
      {"TranslateFromHumanReadable, 8-to-1 over the arithmetic loop's",
       ">= 0.9",
       [](const Run& r) {
         return r.RelativeScaling("media_handlers_bench",
                                  "BM_FromName/TranslateFromHumanReadable");
       }},
      {"halvex_note_from_frequency, ns over GetNoteFromFrequency",
       "<= 5 or 10%",
       [](const Run& r) {
         // The figure is a difference in ns, so the percentage in the limit can't be read from it
         // without the baseline's own time.
         return r.Added(
             "c_interface_bench:BM_NoteFromFrequency/"
             "halvex_note_from_frequency",
             "c_interface_bench:BM_NoteFromFrequency/GetNoteFromFrequency");
       }},
      {"halvex_note_name C5, ns over GetNoteString and ToUtf8", "<= 5 or 10%",
       [](const Run& r) {
         return r.Added("c_interface_bench:BM_NoteNameC/Natural_C5",
                        "c_interface_bench:BM_NoteNameCxx/Natural_C5");
       }},
      {"halvex_note_name sharp pair, ns over GetNoteString and ToUtf8",
       "<= 5 or 10%",
       [](const Run& r) {
         return r.Added("c_interface_bench:BM_NoteNameC/SharpPair_ASharpBb4",
                        "c_interface_bench:BM_NoteNameCxx/SharpPair_ASharpBb4");
       }},
      {"halvex_note_name, allocations per call beyond the C++ call's", "0",
       [](const Run& r) {
         // Sums the C calls for both notes and takes off the C++ calls' sum, so the figure is
         // negative if the C++ side allocates more. A missing count in one of the four makes the
         // whole row not measured.
         return r.Allocations("c_interface_bench:BM_NoteNameC/Natural_C5") +
                r.Allocations(
                    "c_interface_bench:BM_NoteNameC/SharpPair_ASharpBb4") -
                r.Allocations("c_interface_bench:BM_NoteNameCxx/Natural_C5") -
                r.Allocations(
                    "c_interface_bench:BM_NoteNameCxx/SharpPair_ASharpBb4");
       }},
      {"halvex_notes_from_frequencies per frequency over the scalar C call",
       "<= 0.5",
       [](const Run& r) {
         // Whole-array times serve as times per frequency because both benchmarks handle the same
         // 4096 frequencies per iteration, and the count cancels: 8192 ns over 20480 ns is 0.4, as
         // is 2 ns over 5 ns. Keep the two array sizes equal.
         return r.Cost("c_interface_bench:BM_NoteArray_BatchCall",
                       "c_interface_bench:BM_NoteArray_ScalarCalls");
       }},
      {"halvex_notes_from_frequencies, ns per frequency", "",
       [](const Run& r) {
         // Here real_time would cover the whole array, so the item rate is used: 8192 ns for 4096
         // frequencies is 5e8 items per second, or 2 ns each.
         return r.PerItem("c_interface_bench:BM_NoteArray_BatchCall");
       }},
      {"halvex_note_from_frequency in a loop, ns per frequency", "",
       [](const Run& r) {
         return r.PerItem("c_interface_bench:BM_NoteArray_ScalarCalls");
       }},
      {"halvex_handler_name_from_id hit, ns over the C++ call and UTF-8",
       "<= 5 or 10%",
       [](const Run& r) {
         return r.Added("c_interface_bench:BM_HandlerNameFromId_C/hit",
                        "c_interface_bench:BM_HandlerNameFromId_Cxx/hit");
       }},
      {"halvex_handler_name_from_id hit over the C++ call and UTF-8", "",
       [](const Run& r) {
         // The same two figures as the row before, now as a ratio, which shows the relative cost:
         // 212 ns against 200 ns is 12 there and 1.06 here.
         return r.Cost("c_interface_bench:BM_HandlerNameFromId_C/hit",
                       "c_interface_bench:BM_HandlerNameFromId_Cxx/hit");
       }},
      {"halvex_handler_id_from_name hit, ns over the C++ call and UTF-8",
       "<= 5 or 10%",
       [](const Run& r) {
         return r.Added("c_interface_bench:BM_HandlerIdFromName_C/hit",
                        "c_interface_bench:BM_HandlerIdFromName_Cxx/hit");
       }},
      {"halvex_handler_id_from_name hit over the C++ call and UTF-8", "",
       [](const Run& r) {
         return r.Cost("c_interface_bench:BM_HandlerIdFromName_C/hit",
                       "c_interface_bench:BM_HandlerIdFromName_Cxx/hit");
       }},
      {"halvex_handler_name_from_id miss, ns over its hit", "<= a few",
       [](const Run& r) {
         // The base is the C call's own hit, not the C++ call, so the figure shows what failing
         // costs; it is negative if a miss is cheaper.
         return r.Added("c_interface_bench:BM_HandlerNameFromId_C/miss",
                        "c_interface_bench:BM_HandlerNameFromId_C/hit");
       }},
      {"halvex_handler_id_from_name miss, ns over its hit", "<= a few",
       [](const Run& r) {
         return r.Added("c_interface_bench:BM_HandlerIdFromName_C/miss",
                        "c_interface_bench:BM_HandlerIdFromName_C/hit");
       }},
      {"halvex_handler_name_from_id miss, ns over the C++ call and UTF-8", "",
       [](const Run& r) {
         // Compares miss with miss. On a miss the C++ side returns before ToUtf8, so its time
         // holds the widening of the input and the lookup but no conversion of an answer.
         return r.Added("c_interface_bench:BM_HandlerNameFromId_C/miss",
                        "c_interface_bench:BM_HandlerNameFromId_Cxx/miss");
       }},
      {"halvex_handler_id_from_name miss, ns over the C++ call and UTF-8", "",
       [](const Run& r) {
         return r.Added("c_interface_bench:BM_HandlerIdFromName_C/miss",
                        "c_interface_bench:BM_HandlerIdFromName_Cxx/miss");
       }},
      {"halvex_notify, 1 C subscriber, ns over NotifyAppStateChanged, 1 slot",
       "<= 5 or 10%",
       [](const Run& r) {
         // The "/1" is the benchmark's argument, the number of slots, and is part of its run name
         // ahead of "/real_time".
         return r.Added("c_interface_bench:BM_Notify_CCall_CSubscribers/1",
                        "c_interface_bench:BM_Notify_CxxCall_CxxSlots/1");
       }},
      {"halvex_notify, 8 C subscribers, ns over NotifyAppStateChanged, 8 slots",
       "<= 5 or 10%",
       [](const Run& r) {
         // The difference is for the whole report, not for one subscriber: 24 ns here is 3 ns for
         // each of the eight.
         return r.Added("c_interface_bench:BM_Notify_CCall_CSubscribers/8",
                        "c_interface_bench:BM_Notify_CxxCall_CxxSlots/8");
       }},
      {"halvex_notify, 8 C subscribers over NotifyAppStateChanged, 8 slots", "",
       [](const Run& r) {
         return r.Cost("c_interface_bench:BM_Notify_CCall_CSubscribers/8",
                       "c_interface_bench:BM_Notify_CxxCall_CxxSlots/8");
       }},
      {"halvex_notify, 1 C++ slot, ns over NotifyAppStateChanged", "",
       [](const Run& r) {
         // The slots are the same on both sides, which leaves the cost of reporting through the C
         // function.
         return r.Added("c_interface_bench:BM_Notify_CCall_CxxSlots/1",
                        "c_interface_bench:BM_Notify_CxxCall_CxxSlots/1");
       }},
      {"halvex_notify, 8 C subscribers, ns over 8 C++ slots", "",
       [](const Run& r) {
         // Both sides report through the C function, so its cost cancels and the difference lies
         // in how the eight receivers are reached.
         return r.Added("c_interface_bench:BM_Notify_CCall_CSubscribers/8",
                        "c_interface_bench:BM_Notify_CCall_CxxSlots/8");
       }},
      {"halvex_notify, 8 C subscribers, ns over 8 C++ slots calling back", "",
       [](const Run& r) {
         // These C++ slots call the same StoreState callback as the C subscribers, so the cost of
         // that indirect call cancels too.
         return r.Added("c_interface_bench:BM_Notify_CCall_CSubscribers/8",
                        "c_interface_bench:BM_Notify_CCall_CxxCallbackSlots/8");
       }},
      {"halvex_notify, no subscriber, ns over NotifyAppStateChanged, no slot",
       "",
       [](const Run& r) {
         return r.Added("c_interface_bench:BM_Notify_NoSlot_CCall",
                        "c_interface_bench:BM_Notify_NoSlot_CxxCall");
       }},
      {"halvex_notify, no subscriber, ns over a bare emission", "",
       [](const Run& r) {
         // Within one run this equals the row before plus the row after, since the C++ call's time
         // cancels: 3 ns and 10 ns there make 13 ns here. Medians over several runs need not add
         // up so.
         return r.Added("c_interface_bench:BM_Notify_NoSlot_CCall",
                        "c_interface_bench:BM_Notify_NoSlot_BareEmission");
       }},
      {"NotifyAppStateChanged, no slot, ns over a bare emission", "",
       [](const Run& r) {
         return r.Added("c_interface_bench:BM_Notify_NoSlot_CxxCall",
                        "c_interface_bench:BM_Notify_NoSlot_BareEmission");
       }},
      {"NotifyAppStateChanged, no slot, ns over a bare emission, the state "
       "exchange and the trace-change count",
       "<= a few",
       [](const Run& r) {
         // What remains of a report once its known parts, each timed alone, are taken off: 60 ns
         // less 40, 12 and 5 leaves 3. It can fall below zero, since a processor may overlap steps
         // that run together.
         return r.Added("c_interface_bench:BM_Notify_NoSlot_CxxCall",
                        "c_interface_bench:BM_Notify_NoSlot_BareEmission") -
                r.Nanoseconds(
                    "c_interface_bench:BM_Notify_NoSlot_StateExchange") -
                r.Nanoseconds(
                    "c_interface_bench:BM_Notify_NoSlot_TraceChangeCount");
       }},
      {"arithmetic loop, 8-to-1 (notes_bench)", "",
       [](const Run& r) { return r.Scaling("notes_bench:BM_ArithmeticLoop"); }},
      {"malloc/free loop, 8-to-1 (notes_bench)", "",
       [](const Run& r) { return r.Scaling("notes_bench:BM_MallocFreeLoop"); }},
  };
  return goals;
}

// Keeps three significant digits: 0.04567 becomes "0.0457" and 1234.5 becomes "1.23e+03". The
// longest such text is far shorter than the buffer.
std::string Figure(double value) {
  if (std::isnan(value)) return "not measured";
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

void PrintGoals(const std::vector<Run>& runs) {
  // The column widths must stay equal to those of the row format below. They pad but don't cut, so
  // a longer goal name pushes the rest of its row to the right.
  std::printf("%-72s %-13s %-12s %-17s runs\n", "figure", "goal", "median",
              "range");
  for (const Goal& goal : Goals()) {
    // One value per run in the order of the command line, with NaN holding the place of a run that
    // lacks the figure, so that a column belongs to the same run in each row.
    std::vector<double> values;
    // The measured values alone, because NaN has no place in an order and would break std::sort.
    std::vector<double> measured;
    for (const Run& run : runs) {
      // Only NotInRun is caught. An error such as a wrong time unit goes on to main and ends the
      // table at this row.
      try {
        values.push_back(goal.ratio(run));
      } catch (const NotInRun&) {
        values.push_back(kNotMeasured);
      }
      // Tests the value and not just the exception, since Allocations returns NaN without
      // throwing.
      if (!std::isnan(values.back())) measured.push_back(values.back());
    }
    // Both columns keep this text when no run has the figure.
    std::string median = Figure(kNotMeasured);
    std::string range = median;
    if (!measured.empty()) {
      std::sort(measured.begin(), measured.end());
      // Five values take index 2. Four values, such as 0.8, 0.9, 1.0 and 1.2, average indexes 1
      // and 2 to 0.95. The check for an empty list above keeps both accesses in range.
      const std::size_t middle = measured.size() / 2;
      median = Figure(measured.size() % 2 == 1
                          ? measured[middle]
                          : (measured[middle - 1] + measured[middle]) / 2);
      // Lowest and highest after the sort, so a single run shows the same figure twice. A hyphen
      // joins them even when a figure is negative: -2 to 5 prints as "-2-5".
      range = Figure(measured.front()) + "-" + Figure(measured.back());
    }
    std::printf("%-72s %-13s %-12s %-17s", goal.name, goal.limit,
                median.c_str(), range.c_str());
    // Prints from `values`, which the sort left in run order.
    for (const double value : values) std::printf(" %s", Figure(value).c_str());
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s RUN_FOLDER...\n", argv[0]);
    // Status 2 marks wrong usage, apart from the 1 of a failure while reading or printing.
    return 2;
  }
  try {
    std::vector<Run> runs;
    // All folders are read before the first row is printed, so a bad one fails without leaving
    // half a table.
    for (int i = 1; i < argc; ++i) runs.push_back(ReadRun(argv[i]));
    PrintGoals(runs);
    // Output is buffered, so a full disk may show only at the flush; without this check the
    // program could report success for a lost table.
    if (std::fflush(stdout) != 0) throw std::runtime_error("cannot write");
    return 0;
  } catch (const std::exception& error) {
    // Errors of the file system and of the JSON library arrive here as well, as both derive from
    // std::exception. NotInRun does not, so it has to be caught in PrintGoals.
    std::fprintf(stderr, "goal_ratios: %s\n", error.what());
    return 1;
  }
}
