// SPDX-License-Identifier: MIT
// morva-date on the streams a shell gives it, where a script in sh cannot set them up exactly:
// a terminal as standard input, a pipe whose reader goes away with SIGPIPE ignored or at its
// default, and megabytes of arbitrary bytes. MORVA_DATE, when set, names another build of the
// tool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* tool() {
  const char* path = std::getenv("MORVA_DATE");
  return path != nullptr ? path : MORVA_DATE_PATH;
}

// Replaces this process with the tool, SIGPIPE ignored or at its default.
[[noreturn]] void exec_tool(const std::vector<std::string>& args, bool ignore_pipe) {
  signal(SIGPIPE, ignore_pipe ? SIG_IGN : SIG_DFL);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(tool()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  setenv("TZ", "UTC0", 1);
  execv(tool(), argv.data());
  _exit(127);
}

// Runs the tool in a child whose standard streams are the given descriptors. Every other
// descriptor of the test is opened close-on-exec, so that the tool holds no end of its own
// pipes.
pid_t start(const std::vector<std::string>& args, int in, int out, int err, bool ignore_pipe) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  exec_tool(args, ignore_pipe);
}

// The child's wait status, or -1 when it has not ended within the time given (it is then
// killed, so that a tool that runs forever fails the test instead of hanging it).
int wait_for(pid_t pid, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// Everything that can be read from fd until its end.
std::string read_all(int fd) {
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      text.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

std::string read_file(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return "(cannot open)";
  std::string text = read_all(fd);
  close(fd);
  return text;
}

// A file in the test's scratch directory, removed with the object.
class ScratchFile {
 public:
  ScratchFile() {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr ? dir : "/tmp") + "/morva-date-streams.XXXXXX";
    fd_ = mkostemp(path_.data(), O_CLOEXEC);
  }
  ~ScratchFile() {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ScratchFile(ScratchFile&&) = delete;
  ScratchFile& operator=(ScratchFile&&) = delete;
  int fd() const { return fd_; }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
  int fd_ = -1;
};

// Feeds "now" lines into fd until the reader goes away.
void feed_forever(int fd, std::atomic<bool>* stop) {
  std::string block;
  for (int i = 0; i < 1024; ++i) block += "now\n";
  while (!stop->load()) {
    if (write(fd, block.data(), block.size()) < 0 && errno != EINTR) break;
  }
}

class ToolStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test writes into pipes whose reader may be gone: a write error, not a signal.
    signal(SIGPIPE, SIG_IGN);
  }
};

// The reader of the tool's output reads one line and goes away, while lines keep coming.
struct ClosedPipeRun {
  int status = -1;
  std::string first_line;
  std::string err;
};

ClosedPipeRun run_into_closed_pipe(bool ignore_pipe) {
  int in[2];
  int out[2];
  ClosedPipeRun run;
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return run;
  ScratchFile err;
  const pid_t pid = start({}, in[0], out[1], err.fd(), ignore_pipe);
  close(in[0]);
  close(out[1]);
  std::atomic<bool> stop{false};
  std::thread feeder(feed_forever, in[1], &stop);
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') run.first_line += c;
  close(out[0]);
  run.status = wait_for(pid, std::chrono::seconds(60));
  // The tool has ended, so the feeder's next write fails and it returns; only then is its
  // descriptor closed, never while it may still be writing to it.
  stop = true;
  feeder.join();
  close(in[1]);
  run.err = read_file(err.path());
  return run;
}

TEST_F(ToolStreams, WithSigpipeIgnoredAClosedPipeEndsTheToolWithAWriteError) {
  const ClosedPipeRun run = run_into_closed_pipe(true);
  ASSERT_NE(-1, run.status) << "still running a minute after its reader went away";
  EXPECT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(3, WEXITSTATUS(run.status));
  EXPECT_EQ("morva-date: write error: Broken pipe\n", run.err);
  EXPECT_NE(std::string::npos, run.first_line.find(" UTC ")) << run.first_line;
}

TEST_F(ToolStreams, WithSigpipeAtItsDefaultAClosedPipeEndsTheToolQuietly) {
  const ClosedPipeRun run = run_into_closed_pipe(false);
  ASSERT_NE(-1, run.status) << "still running a minute after its reader went away";
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGPIPE) << run.status;
  EXPECT_EQ("", run.err);
  EXPECT_NE(std::string::npos, run.first_line.find(" UTC ")) << run.first_line;
}

// Without operands, on a terminal, a hint goes to standard error before the tool reads; the
// lines typed are then read as usual. With an operand there is no hint, nor with a file or a
// pipe as standard input (the other tool tests see an empty standard error there).
TEST_F(ToolStreams, ATerminalWithoutOperandsGetsAOneLineHint) {
  struct Case {
    std::vector<std::string> args;
    bool hint;
  };
  const Case cases[] = {
      {{"--now=0"}, true},
      {{"-d"}, true},
      {{"--now=0", "now"}, false},  // an operand: nothing is read from the terminal
  };
  for (const auto& c : cases) {
    int terminal = -1;
    ScratchFile err;
    ScratchFile out;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Standard input stays the terminal; the results and messages go to files, so that the
      // terminal's own echo and line endings do not mix with them.
      dup2(out.fd(), STDOUT_FILENO);
      dup2(err.fd(), STDERR_FILENO);
      exec_tool(c.args, false);
    }
    // The hint is written before the tool reads: wait for it, then type one line and end the
    // input (Ctrl-D at the start of a line).
    if (c.hint) {
      for (int i = 0; i < 2000 && read_file(err.path()).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const std::string typed = c.args[0] == "-d" ? "60\n\x04" : "now\n\x04";
      ASSERT_EQ(static_cast<ssize_t>(typed.size()), write(terminal, typed.data(), typed.size()));
    }
    const int status = wait_for(pid, std::chrono::seconds(60));
    close(terminal);
    ASSERT_NE(-1, status) << c.args[0];
    const std::string message = read_file(err.path());
    if (c.hint) {
      const std::string what = c.args[0] == "-d" ? "span of seconds" : "expression";
      EXPECT_EQ("morva-date: reading one " + what +
                    " a line from the terminal; Ctrl-D ends (morva-date --help tells more)\n",
                message);
      EXPECT_EQ(c.args[0] == "-d" ? "00:01:00\n" : "1970-01-01 00:00:00 UTC 0\n",
                read_file(out.path()));
    } else {
      EXPECT_EQ("", message);
      EXPECT_EQ("1970-01-01 00:00:00 UTC 0\n", read_file(out.path()));
    }
  }
}

// Input lines as the tool reads them: split at line feeds, a CR before the line feed dropped,
// a last line without a line feed kept.
std::vector<std::string> lines_of(const std::string& input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended) end = input.size();
    std::string line = input.substr(start, end - start);
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The inverse of the tool's field escapes.
std::string unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char c = field[++i];
    if (c == 't') {
      out += '\t';
    } else if (c == 'n') {
      out += '\n';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 'x' && i + 2 < field.size()) {
      out += static_cast<char>(std::stoi(field.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Arbitrary bytes, NULs and bytes 0x80..0xFF included: one output line per input line, the
// text of each given back exactly with --tsv, and one line on either stream without it.
TEST_F(ToolStreams, ArbitraryBytesGiveOneResultPerLine) {
  // A fixed seed on purpose: the same bytes at every run, so that a failure can be repeated.
  std::mt19937 random(20210225);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  std::string input(3 << 20, '\0');
  for (char& c : input) c = static_cast<char>(random() & 0xff);
  // Some lines are short expressions, so that results as well as failures occur.
  for (std::size_t at = 1000; at + 20 < input.size(); at += 7919)
    input.replace(at, 10, "\nnow\n\n");
  const std::vector<std::string> lines = lines_of(input);

  ScratchFile in;
  ASSERT_EQ(static_cast<ssize_t>(input.size()), write(in.fd(), input.data(), input.size()));
  for (const bool compat : {false, true})
    for (const bool tsv : {true, false}) {
      SCOPED_TRACE(compat ? "--compat" : "the modern reading");
      ScratchFile out;
      ScratchFile err;
      const int in_fd = open(in.path(), O_RDONLY);
      ASSERT_GE(in_fd, 0);
      std::vector<std::string> args = {"--now=1614272400"};
      if (compat) args.emplace_back("--compat");
      if (tsv) args.emplace_back("--tsv");
      const pid_t pid = start(args, in_fd, out.fd(), err.fd(), false);
      close(in_fd);
      const int status = wait_for(pid, std::chrono::seconds(120));
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(1, WEXITSTATUS(status));
      const std::string printed = read_file(out.path());
      const std::string messages = read_file(err.path());
      const std::vector<std::string> output = lines_of(printed);
      if (tsv) {
        EXPECT_EQ("", messages);
        ASSERT_EQ(lines.size(), output.size());
        std::size_t results = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
          const std::size_t tab = output[i].find('\t');
          ASSERT_NE(std::string::npos, tab) << "line " << i + 1;
          EXPECT_EQ(lines[i], unescape(output[i].substr(0, tab))) << "line " << i + 1;
          if (output[i].compare(tab, 2, "\t\t") != 0) ++results;
        }
        EXPECT_GT(results, 100U);
      } else {
        const auto count = [](const std::string& s) {
          return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
        };
        EXPECT_EQ(lines.size(), count(printed) + count(messages));
      }
    }
}

// The tool run on what `feed` writes into its standard input; its exit status and its peak
// resident memory in KiB (which counts what the child held of this process before its exec).
struct FedRun {
  int status = -1;
  long peak_kib = 0;
  std::string out;
  std::string err;
};

template <typename Feed>
FedRun run_fed(const std::vector<std::string>& args, Feed feed) {
  FedRun run;
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) return run;
  ScratchFile out;
  ScratchFile err;
  const pid_t pid = start(args, in[0], out.fd(), err.fd(), false);
  close(in[0]);
  std::thread writer([&feed, fd = in[1]] { feed(fd); });
  writer.join();
  close(in[1]);
  rusage usage{};
  if (wait4(pid, &run.status, 0, &usage) != pid) return run;
  run.peak_kib = usage.ru_maxrss;
  run.out = read_file(out.path());
  run.err = read_file(err.path());
  return run;
}

// A line of 512 MiB through a pipe is refused by its number without being held: the tool's
// peak memory stays within 64 MiB of its peak on one short line (a bound, not a measurement:
// the tool holds 64 KiB of the line, which would take 512 MiB), and the line after it is read.
TEST_F(ToolStreams, ALineOfHundredsOfMegabytesIsNeverHeld) {
  constexpr std::size_t kLine = std::size_t{512} << 20;
  constexpr long kBoundKiB = long{64} * 1024;
  const std::vector<std::string> args = {"--now=0", "-u"};
  const auto write_all = [](int fd, const std::string& text) {
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  };
  const FedRun small = run_fed(args, [&](int fd) { write_all(fd, "now\n"); });
  const FedRun large = run_fed(args, [&](int fd) {
    const std::string chunk(1 << 20, 'a');
    for (std::size_t sent = 0; sent < kLine; sent += chunk.size())
      if (!write_all(fd, chunk)) return;
    write_all(fd, "\nnow\n");
  });
  ASSERT_TRUE(WIFEXITED(small.status) && WIFEXITED(large.status));
  EXPECT_EQ(0, WEXITSTATUS(small.status));
  EXPECT_EQ(1, WEXITSTATUS(large.status));
  EXPECT_LT(large.peak_kib, small.peak_kib + kBoundKiB);
  EXPECT_EQ("1970-01-01-00:00:00 0\n", large.out);
  EXPECT_EQ(0u, large.err.find("morva-date: line 1 is 536870912 bytes long, past the limit of "
                               "65536 bytes, and is not read: it begins 'aaaa"))
      << large.err.substr(0, 200);
}

}  // namespace
