/*
 * Reads a key script, one event a line, into a list of timed events, and stops with a
 * KeyScriptError carrying the line number at the first line it cannot accept. A file is checked
 * and read whole, then parsed as text; text already in memory can go straight to the parser. Each
 * line is cleaned of its line ending and leading blanks before the Parser sees it. The Parser
 * carries the previous event's time and the line of the close from one line to the next, so lines
 * must be given to it in file order.
 */
#include "key_scripts/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/clock_date_text.h"
#include "machine/conversions.h"
#include "machine/cp437.h"
#include "machine/pc_keys.h"

namespace key_scripts {
namespace {

constexpr std::int64_t largestMilliseconds = 24 * 3600 * 1000;  // a day of program time
constexpr std::string_view actions = "(key, type, shot or close)";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// A key script's blanks, around a line or an argument.
constexpr std::string_view scriptBlanks = " \t";

// Splits off the first word of `s` (which starts with no blank) and the rest after one blank.
std::pair<std::string_view, std::string_view> firstWord(std::string_view s) {
  // Exactly one blank is dropped, so further blanks stay in the rest: "type", two blanks and "hi"
  // gives "type" and a rest that begins with a blank, which is then typed.
  std::size_t end = 0;
  while (end < s.size() && !isBlank(s[end])) ++end;
  return {s.substr(0, end), end < s.size() ? s.substr(end + 1) : std::string_view{}};
}

// A decimal number of at most `maxDigits` digits and nothing else.
std::optional<std::int64_t> decimal(std::string_view s, std::size_t maxDigits) {
  // The digit limit also prevents overflow: the callers allow at most 15 digits, far below what 64
  // bits hold. Signs are refused as non-digits.
  if (s.empty() || s.size() > maxDigits) return std::nullopt;
  std::int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The one code-page-437 character of a UTF-8 text of one character.
std::uint8_t singleCharacter(std::string_view text, int line) {
  const auto decoded = machine::decodeUtf8(text);
  if (!decoded) throw KeyScriptError(line, "the text is not valid UTF-8");
  // Only the first character is looked at, so callers pass a text of exactly one; an empty one
  // would leave nothing to take.
  const auto code = machine::cp437FromUnicode(decoded->front());
  if (!code)
    throw KeyScriptError(line, machine::quotedText(text) + " has no code-page-437 character");
  return *code;
}

// The order decides: a known key name comes first, then anything with a colon as a raw pair, then
// a single character. So 65:30 is code 65 with scan 30, and a longer word that is no name is
// refused.
machine::Key parseKeyName(std::string_view name, int line) {
  if (name.empty()) throw KeyScriptError(line, "key needs a key name");
  if (const auto named = machine::pc::keyNamed(name)) return *named;
  if (const auto colon = name.find(':'); colon != std::string_view::npos) {
    // Three digits let 999 through to the range check, which gives the clearer message; 1000 is
    // refused as malformed.
    const auto code = decimal(name.substr(0, colon), 3);
    const auto scan = decimal(name.substr(colon + 1), 3);
    if (!code || !scan)
      throw KeyScriptError(line,
                           "a raw key is CODE:SCAN in decimal, not " + machine::quotedText(name));
    if (*code > 255 || *scan > 255) {
      throw KeyScriptError(line, "raw key " + machine::quotedText(name) +
                                     " out of range (CODE and SCAN are 0 to 255)");
    }
    return {static_cast<std::uint8_t>(*code), static_cast<std::uint8_t>(*scan)};
  }
  const auto decoded = machine::decodeUtf8(name);
  if (!decoded) throw KeyScriptError(line, "the text is not valid UTF-8");
  if (decoded->size() != 1)
    throw KeyScriptError(line, "unknown key name " + machine::quotedText(name));
  return machine::pc::characterKey(singleCharacter(name, line));
}

// The caller has already matched the start of the line, so cutting it off is within bounds. What
// remains must be exactly 25 characters: 8 of clock, 7 of ", date " and 10 of date. Anything
// longer or shorter counts as having no date and is refused.
void parseHeader(std::string_view line, KeyScript& script) {
  const std::string_view rest =
      machine::trimmed(line.substr(recordingHeaderStart.size()), scriptBlanks);
  constexpr std::string_view dateWord = ", date ";
  const auto clock = machine::parseClockText(rest.substr(0, 8));
  const auto date =
      rest.size() == 8 + dateWord.size() + 10 && rest.substr(8, dateWord.size()) == dateWord
          ? machine::parseDateText(rest.substr(8 + dateWord.size()))
          : std::nullopt;
  if (!clock || !date) {
    throw KeyScriptError(
        1, "a recording's first line reads '# durlo keys, clock hh:mm:ss, date mm-dd-yyyy'");
  }
  script.recordedStart = machine::LocalTime{date->year,    date->month,   date->day, clock->hour,
                                            clock->minute, clock->second, 0};
}

// A shot goes into the folder the run writes in, or below it: a script someone else wrote
// cannot make the game overwrite a file of the player's elsewhere.
void checkShotPath(std::string_view file, int line) {
  const std::filesystem::path path{std::string(file)};
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
    throw KeyScriptError(line, "a shot's file name is relative to the folder of the run, not " +
                                   machine::quotedText(file));
  }
  // The path is reduced as text, without looking at the disk: a/../b becomes b and is accepted,
  // a/../../b becomes ../b and is refused. A path that reduces to the folder itself names no file.
  const std::filesystem::path normal = path.lexically_normal();
  if (normal.empty() || normal == "." || *normal.begin() == "..") {
    throw KeyScriptError(line, "a shot stays inside the folder of the run, and " +
                                   machine::quotedText(file) + " leaves it");
  }
}

// State carried along the lines of one script. Line numbers start at 1, so a closeLine of 0 means
// that no close has been seen.
struct Parser {
  KeyScript script;
  std::int64_t previousMs = 0;
  int closeLine = 0;

  void event(std::string_view text, int line) {
    if (closeLine != 0) {
      throw KeyScriptError(line,
                           "nothing happens after the close of line " + std::to_string(closeLine));
    }
    const auto [when, afterWhen] = firstWord(text);
    // The text must be non-empty and start with no blank, which parseKeyScript sees to; otherwise
    // there would be no first character to test.
    const bool relative = when.front() == '+';
    const auto ms = decimal(relative ? when.substr(1) : when, 15);
    if (!ms) {
      throw KeyScriptError(line, "a line starts with its time in milliseconds, or +N, not " +
                                     machine::quotedText(when));
    }
    // After an event at 1000, +250 gives 1250. The sum cannot overflow: the previous time is
    // within a day and the number has at most 15 digits.
    const std::int64_t at = relative ? previousMs + *ms : *ms;
    if (at > largestMilliseconds)
      throw KeyScriptError(line, "the time " + std::to_string(at) +
                                     " ms is too late (a script lasts 24 hours at most)");
    // Equal times are allowed, and such events keep the order of their lines.
    if (at < previousMs) {
      throw KeyScriptError(line, "the time " + std::to_string(at) +
                                     " ms comes before the previous event's " +
                                     std::to_string(previousMs));
    }
    previousMs = at;
    std::string_view rest = afterWhen;
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty())
      throw KeyScriptError(line, std::string("an action follows the time ") + std::string(actions));
    const auto [action, argumentText] = firstWord(rest);
    // The trimmed argument serves key, shot and close; type uses the untrimmed text, where blanks
    // are keys to be typed.
    const std::string_view argument = machine::trimmed(argumentText, scriptBlanks);
    ScriptEvent ev;
    ev.at = machine::fromMilliseconds(at);
    ev.line = line;
    if (action == "key") {
      if (argument.find_first_of(" \t") != std::string_view::npos) {
        throw KeyScriptError(line, "one key a line: " + machine::quotedText(argument));
      }
      ev.key = parseKeyName(argument, line);
      script.events.push_back(ev);
    } else if (action == "type") {
      // Every character after the one blank that follows the word, blanks included.
      if (argumentText.empty()) throw KeyScriptError(line, "type needs a text");
      if (!machine::decodeUtf8(argumentText))
        throw KeyScriptError(line, "the text is not valid UTF-8");
      // One event for each character, all with the same time and line: "250 type hi" gives h and
      // i, both at 250. The whole text was found valid above, so stepping by the length of each
      // character's first byte lands on the next character.
      for (std::size_t i = 0; i < argumentText.size();) {
        const std::size_t length = machine::utf8Length(argumentText[i]);
        ev.key = machine::pc::characterKey(singleCharacter(argumentText.substr(i, length), line));
        script.events.push_back(ev);
        i += length;
      }
    } else if (action == "shot") {
      if (argument.empty()) throw KeyScriptError(line, "shot needs a file name");
      checkShotPath(argument, line);
      ev.action = ScriptEvent::Action::shot;
      ev.file = std::string(argument);
      script.events.push_back(ev);
    } else if (action == "close") {
      if (!argument.empty()) throw KeyScriptError(line, "close takes no argument");
      ev.action = ScriptEvent::Action::close;
      script.events.push_back(ev);
      // Remembered so that any later event is refused with a message naming this line; comments
      // and empty lines may still follow.
      closeLine = line;
    } else {
      throw KeyScriptError(
          line, "unknown action " + machine::quotedText(action) + " " + std::string(actions));
    }
  }
};

}  // namespace

// The events of a script, line by line; the first malformed line stops it.
KeyScript parseKeyScript(std::string_view text) {
  Parser parser;
  int lineNumber = 0;
  std::size_t pos = 0;
  // A last line without a newline is still read, and a newline at the very end does not start
  // another line.
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before anything is skipped, so that errors give the line number an editor shows.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A UTF-8 byte order mark is no blank, and left in place it would hide the # of a recording's
    // header.
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const std::string_view content = machine::trimmed(line, scriptBlanks);
    if (content.empty()) continue;
    if (content.front() == '#') {
      // The header counts only on the first line; further down the same text is an ordinary
      // comment.
      if (lineNumber == 1 && content.starts_with(recordingHeaderStart))
        parseHeader(content, parser.script);
      continue;
    }
    // Leading blanks are allowed; the event's text keeps its trailing blanks (type).
    std::string_view eventText = line;
    while (!eventText.empty() && isBlank(eventText.front())) eventText.remove_prefix(1);
    parser.event(eventText, lineNumber);
  }
  // A member of a local object is not moved out on return by itself; without the move the whole
  // event list would be copied.
  return std::move(parser.script);
}

// The script of a file: a regular file of at most largestScriptBytes, read whole. Opening
// never blocks (a FIFO), and a device that never ends (/dev/zero) is refused unread.
KeyScript readKeyScript(const std::filesystem::path& path) {
  // Takes the reason from errno, so it has to be called right after the call that failed.
  const auto failed = [](const char* what) {
    return KeyScriptError(0, std::string(what) + std::strerror(errno));
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw failed("cannot read it: ");
  // Closes the descriptor on each way out from here, the exceptions included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // name is given to another meanwhile.
  if (::fstat(fd, &info) != 0) throw failed("cannot read it: ");
  if (!S_ISREG(info.st_mode)) throw KeyScriptError(0, "not a regular file");
  const auto tooLarge = [] {
    return KeyScriptError(0, "larger than a key script can be (" +
                                 std::to_string(largestScriptBytes >> 20) + " MiB)");
  };
  if (static_cast<std::uintmax_t>(info.st_size) > largestScriptBytes) throw tooLarge();
  std::string text;
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    // A signal interrupted the read before any data came; that is no failure, so it is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw failed("cannot read it: ");
    if (got == 0) break;
    text.append(block, static_cast<std::size_t>(got));
    if (text.size() > largestScriptBytes) throw tooLarge();  // it grew while read
  }
  return parseKeyScript(text);
}

}  // namespace key_scripts
