// SPDX-License-Identifier: MIT
// morva-date's --help and its manual page name every option the tool accepts, and no option
// it does not, each with the kind of value it takes; and both say, where they describe
// --compat, which options the compatible reading refuses. The lists come from the tool's own
// option table, so an option added there and left out of either text fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "option_table.h"

namespace {

using morva_date::Argument;
using morva_date::kToolOptions;
using morva_date::Reading;
using morva_date::ToolOption;

std::string help_text() {
  const std::string command = std::string("'") + MORVA_DATE_PATH + "' --help";
  // The command is the built tool's own path, quoted, and one fixed option.
  std::FILE* pipe = popen(command.c_str(), "r");  // NOLINT(cert-env33-c)
  if (pipe == nullptr) return {};
  std::string text;
  char chunk[4096];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
  return pclose(pipe) == 0 ? text : std::string();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A roff line as plain text: "\-" is a hyphen, font changes, "\&", "\c" and quotes vanish.
std::string plain(const std::string& roff) {
  std::string out;
  for (std::size_t i = 0; i < roff.size(); ++i) {
    if (roff[i] == '"') continue;
    if (roff[i] != '\\' || i + 1 == roff.size()) {
      out += roff[i];
      continue;
    }
    const char c = roff[++i];
    if (c == '-') {
      out += '-';
    } else if (c == 'f' && i + 1 < roff.size()) {
      ++i;  // the font letter
    } else if (c != '&' && c != 'c') {
      out += c;
    }
  }
  return out;
}

// The long options (with "--") and short options (with "-") that a line names, each as a
// word of its own: "-f, --format=FORMAT" names "-f" and "--format", "--rfc-3339=WHAT" names
// "--rfc-3339".
std::vector<std::string> options_named(const std::string& line) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '-' || (i > 0 && line[i - 1] != ' ' && line[i - 1] != ',')) continue;
    std::size_t end = i + 1;
    if (end < line.size() && line[end] == '-') ++end;
    const std::size_t start_of_name = end;
    while (
        end < line.size() &&
        ((line[end] >= 'a' && line[end] <= 'z') || (line[end] >= 'A' && line[end] <= 'Z') ||
         ((line[end] == '-' || (line[end] >= '0' && line[end] <= '9')) && end > start_of_name))) {
      ++end;
    }
    if (end > start_of_name) names.push_back(line.substr(i, end - i));
    i = end;
  }
  return names;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names) {
    if (n == name) return true;
  }
  return false;
}

// How a text shows that an option takes a value right after its name: "=VALUE" when one is
// required, "[=VALUE]" when it is optional.
std::string value_mark(const ToolOption& o) {
  switch (o.argument) {
    case Argument::kRequired:
      return "=";
    case Argument::kOptional:
      return "[=";
    case Argument::kNone:
      break;
  }
  return "";
}

// The name by which the texts list an option that --compat refuses: its short form if any.
std::string listed_name(const ToolOption& o) {
  return o.short_name != '\0' ? std::string{'-', o.short_name} : std::string("--") + o.long_name;
}

bool in_table(const std::string& name) {
  for (const ToolOption& o : kToolOptions) {
    if (name == std::string("--") + o.long_name) return true;
    if (o.short_name != '\0' && name == std::string{'-', o.short_name}) return true;
  }
  return false;
}

// --help lists each option on a line of its own: "  -x, --name" or "      --name", with
// "=VALUE" after an option that takes a value and "[=VALUE]" after one whose value is optional.
TEST(ToolDocs, HelpNamesEveryOption) {
  const std::vector<std::string> lines = lines_of(help_text());
  ASSERT_FALSE(lines.empty()) << MORVA_DATE_PATH << " --help printed nothing";
  std::vector<std::string> listed;  // the option lines of the help
  for (const auto& line : lines) {
    if (line.rfind("  -", 0) == 0 || line.rfind("      --", 0) == 0) listed.push_back(line);
  }
  for (const ToolOption& o : kToolOptions) {
    const std::string head = o.short_name != '\0'
                                 ? std::string("  -") + o.short_name + ", --" + o.long_name
                                 : std::string("      --") + o.long_name;
    bool found = false;
    for (const auto& line : listed) {
      if (line.rfind(head, 0) != 0) continue;
      const std::string mark = value_mark(o);
      const std::string after = line.substr(head.size(), mark.empty() ? 1 : mark.size());
      found = mark.empty() ? after.empty() || after == " " : after == mark;
    }
    EXPECT_TRUE(found) << "--help has no line \"" << head << value_mark(o) << "\"";
  }
  for (const auto& line : listed) {
    for (const auto& name : options_named(line.substr(0, 22)))
      EXPECT_TRUE(in_table(name)) << "--help lists " << name << ", which the tool does not take";
  }
}

// The manual page's OPTIONS section has a tagged paragraph for each option, whose tag names
// its short and long form, and no paragraph for an option that does not exist.
TEST(ToolDocs, ManualPageNamesEveryOption) {
  std::ifstream page(MORVA_DATE_MAN_PAGE);
  ASSERT_TRUE(page.good()) << MORVA_DATE_MAN_PAGE;
  std::vector<std::string> tags;
  bool in_options = false;
  bool tag_next = false;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind(".SH", 0) == 0) in_options = line == ".SH OPTIONS";
    if (!in_options) continue;
    if (tag_next) tags.push_back(plain(line));
    tag_next = line == ".TP";
  }
  ASSERT_FALSE(tags.empty()) << "no OPTIONS section with tagged paragraphs";
  for (const ToolOption& o : kToolOptions) {
    const std::string long_name = std::string("--") + o.long_name;
    bool found = false;
    for (const auto& tag : tags) {
      const std::vector<std::string> names = options_named(tag);
      if (!has(names, long_name)) continue;
      found = o.short_name == '\0' || has(names, std::string{'-', o.short_name});
      const std::string mark = value_mark(o);
      if (!mark.empty()) found = found && tag.find(long_name + mark) != std::string::npos;
    }
    EXPECT_TRUE(found) << "the manual page has no paragraph for " << long_name;
  }
  for (const auto& tag : tags) {
    for (const auto& name : options_named(tag))
      EXPECT_TRUE(in_table(name)) << "the manual page describes " << name
                                  << ", which the tool does not take";
  }
}

// Every option of the modern reading alone, among the names that a description mentions.
void expect_names_every_modern_option(const std::string& where, const std::string& text) {
  const std::vector<std::string> names = options_named(text);
  for (const ToolOption& o : kToolOptions) {
    if (o.reading != Reading::kModernOnly) continue;
    EXPECT_TRUE(has(names, listed_name(o)))
        << where << " does not say that --compat refuses " << listed_name(o);
  }
}

// The --compat entry of --help (its option line and the lines up to the next option) names
// every option that the compatible reading refuses.
TEST(ToolDocs, HelpSaysWhichOptionsCompatRefuses) {
  const std::vector<std::string> lines = lines_of(help_text());
  std::string entry;
  bool in_entry = false;
  for (const auto& line : lines) {
    const bool option_line = line.rfind("  -", 0) == 0 || line.rfind("      --", 0) == 0;
    if (option_line) in_entry = line.rfind("      --compat ", 0) == 0;
    if (in_entry) entry += line + "\n";
  }
  ASSERT_FALSE(entry.empty()) << "--help has no --compat entry";
  expect_names_every_modern_option("--help's --compat entry", entry);
}

// So does the manual page's paragraph for --compat.
TEST(ToolDocs, ManualPageSaysWhichOptionsCompatRefuses) {
  std::ifstream page(MORVA_DATE_MAN_PAGE);
  ASSERT_TRUE(page.good()) << MORVA_DATE_MAN_PAGE;
  std::string paragraph;
  bool in_paragraph = false;
  bool tag_next = false;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind(".SH", 0) == 0 || line == ".TP") in_paragraph = false;
    if (tag_next) in_paragraph = options_named(plain(line)) == std::vector<std::string>{"--compat"};
    tag_next = line == ".TP";
    if (in_paragraph) {
      paragraph += ' ';
      paragraph += plain(line);
    }
  }
  ASSERT_FALSE(paragraph.empty()) << "the manual page has no paragraph for --compat";
  expect_names_every_modern_option("the manual page's --compat paragraph", paragraph);
}

}  // namespace
