// SPDX-License-Identifier: MIT
// argv into Options: getopt_long over the option table, the values of options, the zone looked
// up once, and the combinations that are usage errors. The compatible reading keeps the rules
// and messages the tool has always had; the modern reading has rules of its own for its
// options.
#include "command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "help_text.h"
#include "message_text.h"
#include "option_table.h"
#include "text_format.h"

namespace morva_date {
namespace {

constexpr auto kLongOptions = make_long_options();
constexpr auto kShortOptions = make_short_options();

void usage_error(const char* message, const char* what) {
  print_message(std::string(message) + " " + quoted(what));
  std::fputs("Try 'morva-date --help'.\n", stderr);
}

CommandLine refuse(const char* message) {
  print_message(message);
  return CommandLine::kUsageError;
}

// How an option is shown in a message: its short form when it has one.
std::string shown_name(int code) {
  const ToolOption* o = find_option(code);
  if (o == nullptr) return "?";
  if (o->short_name != '\0') return std::string{'-', o->short_name};
  return std::string("--") + o->long_name;
}

// The options of the modern reading alone, as a list for a message: "-z, --dst, ...".
std::string modern_only_options() {
  std::string list;
  for (const ToolOption& o : kToolOptions) {
    if (o.reading != Reading::kModernOnly) continue;
    if (!list.empty()) list += ", ";
    list += shown_name(o.code);
  }
  return list;
}

// Options are "-x..." with a letter and "--name"; "-2 hours", "- 3 days", "-3661" and "-"
// are operands, so that negative offsets and spans can be given without "--".
bool is_operand(const char* arg) {
  if (arg[0] != '-' || arg[1] == '\0') return true;
  if (arg[1] == '-') return false;
  const char c = arg[1];
  return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

// Reports one option that getopt_long refused; `current` is the argument it was reading.
void report_bad_option(int code, const char* current) {
  const bool long_form = std::strncmp(current, "--", 2) == 0;
  const char shown[3] = {'-', static_cast<char>(optopt), '\0'};
  if (code == ':') {
    usage_error("missing argument for option", long_form ? current : shown);
  } else if (long_form) {
    usage_error(optopt != 0 && std::strchr(current, '=') != nullptr ? "no argument allowed for"
                                                                    : "unknown option",
                current);
  } else {
    usage_error("unknown option", shown);
  }
}

// The version block names the library build that the tool has loaded, as its build record
// says: the identification string without its "@(#)" marker, then the banner. Each text is
// read no further than its field, so a damaged record cannot make the tool read past it.
void print_version(Output* out) {
  const sw_version_record& record = morva_fc97fc89_libmorva_time_sw_version;
  out->line(format("morva-date %s", MORVA_DATE_VERSION));
  std::string_view what(record.what_string, strnlen(record.what_string, sizeof record.what_string));
  if (what.substr(0, 4) == "@(#)") what.remove_prefix(4);
  out->line(what);
  out->write("\n");
  out->write(std::string_view(record.banner, strnlen(record.banner, sizeof record.banner)));
}

// The compatible reading's combinations, with the messages the tool has always given.
CommandLine check_compat_combinations(const Options& opts) {
  if (opts.file != nullptr && !opts.operands.empty())
    return refuse("--file reads its expressions from the file and takes no operands");
  if (opts.date_only && opts.time_only)
    return refuse("--date-only and --time-only exclude each other");
  if (opts.durations && (opts.format != nullptr || opts.utc || opts.date_only || opts.time_only))
    return refuse("--duration takes none of -f, -u, --date-only, --time-only");
  if ((opts.durations || opts.format != nullptr || opts.utc || opts.date_only || opts.time_only ||
       opts.tsv) &&
      opts.explain)
    return refuse("--explain takes none of -d, -f, -u, --date-only, --time-only, --tsv");
  if (opts.durations && opts.have_now)
    return refuse("--duration reads no dates and takes no --now");
  if (opts.format != nullptr && opts.utc)
    return refuse("-f prints local time and cannot be combined with -u");
  return CommandLine::kRun;
}

// The modern reading's combinations: a zone and the reading's choices go with every output
// form, and with --explain, which reads as the other outputs do but prints a report instead.
CommandLine check_modern_combinations(const Options& opts) {
  if (opts.date_only && opts.time_only)
    return refuse("--date-only and --time-only exclude each other");
  const bool reading_choices =
      opts.zone_name != nullptr || opts.dst_given || opts.flags != 0 || opts.utc;
  if (opts.durations &&
      (opts.form != OutputForm::kDefault || reading_choices || opts.date_only || opts.time_only))
    return refuse(
        "--duration reads no dates and takes none of -f, -u, -z, --dst, --day-first, --strict, "
        "-I, --rfc-3339, -R, -e, --date-only, --time-only");
  if (opts.file != nullptr && !opts.operands.empty())
    return refuse("--file reads its expressions from the file and takes no operands");
  if (opts.find && (opts.durations || opts.date_only || opts.time_only || opts.tsv))
    return refuse("--find takes none of -d, --date-only, --time-only, --tsv");
  // A found date's line shows its instant in any output form, and then its report.
  if (opts.explain && !opts.find &&
      (opts.durations || opts.form != OutputForm::kDefault || opts.date_only || opts.time_only ||
       opts.tsv))
    return refuse(
        "--explain takes none of -d, -f, -I, --rfc-3339, -R, -e, --date-only, --time-only, "
        "--tsv");
  if (opts.durations && opts.have_now)
    return refuse("--duration reads no dates and takes no --now");
  return CommandLine::kRun;
}

// What the options chose, checked once all of them are known, since --compat may come last.
CommandLine finish(Options* opts, int first_modern_only) {
  if (opts->compat) {
    if (first_modern_only != 0) {
      const std::string message = shown_name(first_modern_only) +
                                  " belongs to the modern reading; --compat takes none of " +
                                  modern_only_options();
      return refuse(message.c_str());
    }
    if (opts->have_now && !read_compat_now(opts->now_text, &opts->compat_now)) {
      usage_error("invalid --now value (seconds since the epoch, perhaps after '@')",
                  opts->now_text);
      return CommandLine::kUsageError;
    }
    return check_compat_combinations(*opts);
  }
  const CommandLine combined = check_modern_combinations(*opts);
  if (combined != CommandLine::kRun) return combined;
  if (opts->zone_name != nullptr && morva_zone_find(opts->zone_name, &opts->zone) != MORVA_OK) {
    // Why: a name that names no zone (with the nearest name of the zone database), or a zone
    // file that is there but cannot be used.
    char why[512];
    morva_zone_error(why, sizeof why, opts->zone_name);
    const std::string_view reason(why);
    std::string message = "invalid zone for -z: " + std::string(reason.empty() ? "unknown" : why);
    if (reason.rfind("no zone named", 0) == 0)
      message +=
          " (give a name of the zone database such as Europe/Paris, UTC, an offset such as "
          "+05:30, or local)";
    print_message(message);
    std::fputs("Try 'morva-date --help'.\n", stderr);
    return CommandLine::kUsageError;
  }
  morva_options_init(&opts->parse);
  opts->parse.flags = opts->flags;
  opts->parse.dst = opts->dst;
  opts->parse.zone = opts->zone;
  if (opts->have_now) {
    opts->parse.has_now = 1;
    opts->parse.now_seconds = opts->now.seconds;
    opts->parse.now_nanoseconds = opts->now.nanoseconds;
  }
  return CommandLine::kRun;
}

// -f, -I, --rfc-3339, -R and -e each choose the output; the same one given again counts last,
// two different ones are a usage error.
bool choose_form(Options* opts, OutputForm form, int code, int* form_code) {
  if (opts->form != OutputForm::kDefault && opts->form != form) {
    const std::string message =
        shown_name(*form_code) + " and " + shown_name(code) + " choose two output forms; give one";
    refuse(message.c_str());
    return false;
  }
  opts->form = form;
  *form_code = code;
  return true;
}

}  // namespace

CommandLine parse_command_line(int argc, char** argv, Options* opts, Output* out) {
  opterr = 0;
  optind = 1;
  int first_modern_only = 0;  // the first option of the modern reading alone, for --compat
  int form_code = 0;          // the option that chose the output form
  while (optind < argc) {
    const char* current = argv[optind];
    if (std::strcmp(current, "--") == 0) {
      for (++optind; optind < argc; ++optind) opts->operands.push_back(argv[optind]);
      break;
    }
    if (is_operand(current)) {
      opts->operands.push_back(current);
      ++optind;
      continue;
    }
    const int code = getopt_long(argc, argv, kShortOptions.data(), kLongOptions.data(), nullptr);
    const ToolOption* known = find_option(code);
    if (known != nullptr && known->reading == Reading::kModernOnly && first_modern_only == 0)
      first_modern_only = code;
    switch (code) {
      case kOptFormat:
        if (!choose_form(opts, OutputForm::kFormat, code, &form_code))
          return CommandLine::kUsageError;
        opts->format = optarg;
        break;
      case kOptUtc:
        opts->utc = true;
        opts->zone_name = "UTC";
        break;
      case kOptZone:
        opts->utc = false;
        opts->zone_name = optarg;
        break;
      case kOptDst:
        if (!read_dst(optarg, &opts->dst)) {
          usage_error("invalid --dst value (compatible, earlier, later or reject)", optarg);
          return CommandLine::kUsageError;
        }
        opts->dst_given = true;
        break;
      case kOptDayFirst:
        opts->flags |= MORVA_PARSE_DAY_FIRST;
        break;
      case kOptStrict:
        opts->flags |= MORVA_PARSE_STRICT;
        break;
      case kOptPrefer: {
        uint32_t prefer = 0;
        if (!read_prefer(optarg, &prefer)) {
          usage_error("invalid --prefer value (past, future or nearest)", optarg);
          return CommandLine::kUsageError;
        }
        // The last one given counts.
        opts->flags &=
            ~(MORVA_PARSE_PREFER_PAST | MORVA_PARSE_PREFER_FUTURE | MORVA_PARSE_PREFER_NEAREST);
        opts->flags |= prefer;
        break;
      }
      case kOptFile:
        opts->file = optarg;
        break;
      case kOptIso8601:
        if (!read_iso_precision(optarg, &opts->precision)) {
          usage_error("invalid --iso-8601 value (date, hours, minutes, seconds or ns)", optarg);
          return CommandLine::kUsageError;
        }
        if (!choose_form(opts, OutputForm::kIso8601, code, &form_code))
          return CommandLine::kUsageError;
        break;
      case kOptRfc3339:
        if (!read_rfc3339_precision(optarg, &opts->precision)) {
          usage_error("invalid --rfc-3339 value (date, seconds or ns)", optarg);
          return CommandLine::kUsageError;
        }
        if (!choose_form(opts, OutputForm::kRfc3339, code, &form_code))
          return CommandLine::kUsageError;
        break;
      case kOptRfcEmail:
        if (!choose_form(opts, OutputForm::kRfcEmail, code, &form_code))
          return CommandLine::kUsageError;
        break;
      case kOptEpoch:
        if (!choose_form(opts, OutputForm::kEpoch, code, &form_code))
          return CommandLine::kUsageError;
        break;
      case kOptDateOnly:
        opts->date_only = true;
        break;
      case kOptTimeOnly:
        opts->time_only = true;
        break;
      case kOptDuration:
        opts->durations = true;
        break;
      case kOptExplain:
        opts->explain = true;
        break;
      case kOptTsv:
        opts->tsv = true;
        break;
      case kOptFind:
        opts->find = true;
        break;
      case kOptCompat:
        opts->compat = true;
        break;
      case kOptNow:
        // Checked here by the modern reading's rules, which take every value the compatible
        // reading takes; the compatible reading's own limits are checked once --compat is known.
        if (!read_now(optarg, &opts->now)) {
          usage_error("invalid --now value (seconds since the epoch, perhaps after '@')", optarg);
          return CommandLine::kUsageError;
        }
        opts->now_text = optarg;
        opts->have_now = true;
        break;
      case kOptHelp:
        out->write(kHelpText);
        return CommandLine::kDone;
      case kOptVersion:
        print_version(out);
        return CommandLine::kDone;
      case -1:  // not expected, since operands are taken above; keep whatever is left
        for (; optind < argc; ++optind) opts->operands.push_back(argv[optind]);
        break;
      default:
        report_bad_option(code, current);
        return CommandLine::kUsageError;
    }
  }
  return finish(opts, first_modern_only);
}

}  // namespace morva_date
