// morva-date: print the instant of each date expression given on the command line, or of each
// line of standard input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "morva-time.h"

namespace {

constexpr const char* kUsage =
    "Usage: morva-date [OPTION]... [EXPRESSION]...\n"
    "Print the instant of each date EXPRESSION as local time and epoch seconds.\n"
    "With no EXPRESSION, read one expression per line from standard input.\n"
    "\n"
    "  -h, --help      show this help and exit\n"
    "  -V, --version   show the version and exit\n"
    "\n"
    "Examples:\n"
    "  morva-date 'next friday 10am'\n"
    "  morva-date '3 weeks ago' 'feb 25 2021 07:45 utc'\n"
    "  printf 'tomorrow\\n2021-02-25\\n' | morva-date\n"
    "\n"
    "Exit status: 0 when every expression parsed, 1 when any did not, 2 for a usage error.\n";

// Prints one result line; false when the text does not parse.
bool print_one(const char* text) {
  const int32_t t = morva_getdate(text);
  if (t == -1) {
    std::fprintf(stderr, "morva-date: cannot parse '%s'\n", text);
    return false;
  }
  const std::time_t tt = t;
  std::tm tm{};
  char when[80] = "?";
  if (localtime_r(&tt, &tm) == nullptr ||
      std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %Z", &tm) == 0)
    std::snprintf(when, sizeof when, "?");
  std::printf("%s %ld\n", when, static_cast<long>(t));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  for (; first < argc; ++first) {
    const char* arg = argv[first];
    if (std::strcmp(arg, "--") == 0) {
      ++first;
      break;
    }
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(arg, "-V") == 0 || std::strcmp(arg, "--version") == 0) {
      std::printf("morva-date %s\n", MORVA_DATE_VERSION);
      return 0;
    }
    if (arg[0] == '-' && arg[1] == '-') {
      std::fprintf(stderr, "morva-date: unknown option '%s'\nTry 'morva-date --help'.\n", arg);
      return 2;
    }
    break;  // a text such as "-2 hours" is an expression, not an option
  }

  bool ok = true;
  if (first < argc) {
    for (int i = first; i < argc; ++i) ok = print_one(argv[i]) && ok;
  } else {
    std::string line;
    char chunk[4096];
    while (std::fgets(chunk, sizeof chunk, stdin) != nullptr) {
      line += chunk;
      if (line.empty() || line.back() != '\n') continue;
      line.pop_back();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ok = print_one(line.c_str()) && ok;
      line.clear();
    }
    if (!line.empty()) ok = print_one(line.c_str()) && ok;
  }
  return ok ? 0 : 1;
}
