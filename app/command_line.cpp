/*
 * Turns the program's arguments into an Options value by looking each one up in a table of flags,
 * whose entries each hold a small function that checks the value and stores it. The parser settles
 * where a value comes from, the entry decides whether it is good, and rules that involve several
 * options are checked once all arguments are read. Every refusal is thrown as a CommandLineError,
 * so a caller gets complete options or none. Making file names independent of the current folder
 * is a separate, later step, for runs that move to another folder.
 */
#include "app/command_line.h"

#include <charconv>
#include <functional>
#include <vector>

namespace app {
namespace {

// One row of the flag table. takesValue decides whether the parser may consume the next argument;
// when it is false, apply is handed an empty view and ignores it.
struct Flag {
  std::string_view name;
  bool takesValue;
  std::function<void(Options&, std::string_view)> apply;
};

int scaleValue(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end pointer must be compared
  // too: "4x" yields 4 but stops early and is refused. Empty text, a leading space or plus sign,
  // and a number too large for int are refused as well, and so are 0 and 13 by the range.
  if (error != std::errc{} || end != text.data() + text.size() || value < 1 ||
      value > largestScale) {
    throw CommandLineError("--scale takes a whole number from 1 to " +
                           std::to_string(largestScale) + ", not '" + std::string(text) + "'");
  }
  return value;
}

// Only emptiness is checked here, as with "--keys="; whether the file exists or can be opened is
// not looked at. The flag's name is passed in for the message alone.
std::filesystem::path fileValue(std::string_view flag, std::string_view text) {
  if (text.empty()) throw CommandLineError(std::string(flag) + " needs a file name");
  return std::filesystem::path(std::string(text));
}

const std::vector<Flag>& flags() {
  // Built on the first call and kept until the program ends, so the parser can hold a pointer to
  // an entry. The short forms are entries of their own, and each name must stay unique.
  static const std::vector<Flag> table{
      {"--scale", true, [](Options& o, std::string_view v) { o.scale = scaleValue(v); }},
      {"--fullscreen", false, [](Options& o, std::string_view) { o.fullscreen = true; }},
      {"--mute", false, [](Options& o, std::string_view) { o.mute = true; }},
      {"--headless", false, [](Options& o, std::string_view) { o.headless = true; }},
      {"--keys", true, [](Options& o, std::string_view v) { o.keys = fileValue("--keys", v); }},
      {"--clock", true,
       [](Options& o, std::string_view v) {
         o.clock = machine::parseClockText(v);
         // An empty optional is how the parse reports text it cannot read, so it has to be tested
         // before the option counts as given.
         if (!o.clock) {
           throw CommandLineError("--clock takes a time of day hh:mm:ss, not '" + std::string(v) +
                                  "'");
         }
       }},
      {"--date", true,
       [](Options& o, std::string_view v) {
         o.date = machine::parseDateText(v);
         if (!o.date) {
           throw CommandLineError("--date takes a calendar date mm-dd-yyyy, not '" +
                                  std::string(v) + "'");
         }
       }},
      {"--sound-log", true,
       [](Options& o, std::string_view v) { o.soundLog = fileValue("--sound-log", v); }},
      {"--record", true,
       [](Options& o, std::string_view v) { o.record = fileValue("--record", v); }},
      {"--records-dir", true,
       [](Options& o, std::string_view v) { o.recordsDir = fileValue("--records-dir", v); }},
      {"--help", false, [](Options& o, std::string_view) { o.help = true; }},
      {"-h", false, [](Options& o, std::string_view) { o.help = true; }},
      {"--version", false, [](Options& o, std::string_view) { o.version = true; }},
      {"-v", false, [](Options& o, std::string_view) { o.version = true; }},
  };
  return table;
}

}  // namespace

// The options of a command line, each checked; --help and --version need nothing else.
Options parseCommandLine(std::span<const std::string_view> arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    std::optional<std::string_view> attached;  // --flag=value
    // Only long options are split, and at the first equals sign: "--keys=a=b" gives the flag
    // "--keys" and the value "a=b", while "-h=1" stays whole and ends as an unknown option.
    if (const auto equals = argument.find('=');
        argument.starts_with("--") && equals != std::string_view::npos) {
      // The value is cut out first, because shortening the argument drops everything from the
      // equals sign on.
      attached = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    const Flag* flag = nullptr;
    for (const Flag& f : flags()) {
      if (f.name == argument) flag = &f;
    }
    if (!flag) {
      // Anything that starts with a dash is reported as an option, a lone "-" included; other
      // words, and an empty argument, are unexpected since the program takes no positional
      // arguments.
      if (!argument.starts_with("-")) {
        throw CommandLineError("unexpected argument '" + std::string(arguments[i]) + "'");
      }
      throw CommandLineError("unknown option '" + std::string(argument) + "'");
    }
    if (!flag->takesValue) {
      // Tests whether a value is present, not its length, so "--mute=" is refused too.
      if (attached) throw CommandLineError(std::string(argument) + " takes no value");
      flag->apply(options, {});
      continue;
    }
    if (!attached) {
      if (i + 1 >= arguments.size())
        throw CommandLineError(std::string(argument) + " needs a value");
      // Advancing the index keeps the loop from reading the value as a flag: for "--scale 4" it
      // goes from 0 to 1 here and then on to 2. The value is taken even if it starts with a dash,
      // so "--keys --mute" names a file "--mute".
      attached = arguments[++i];
    }
    // Setters assign, so a repeated option keeps its last value: "--scale 2 --scale 5" leaves 5.
    flag->apply(options, *attached);
  }
  // Reached only after the whole line has parsed, so an unknown option beside --help still throws;
  // just the combination rules below are skipped.
  if (options.help || options.version) return options;
  if (options.headless && !options.keys) throw CommandLineError("--headless needs --keys FILE");
  // Checked after the loop so that the order of the options does not matter: --clock may come
  // before --headless.
  if (!options.headless && (options.clock || options.date)) {
    throw CommandLineError("--clock and --date set the virtual clock of --headless runs");
  }
  return options;
}

// Relative names of the run's files become names from `folder`.
void nameFilesFrom(Options& options, const std::filesystem::path& folder) {
  // Options not given stay empty and absolute names stay as they are. With the folder /home/a,
  // "run.txt" becomes "/home/a/run.txt". recordsDir is left out.
  for (auto* file : {&options.keys, &options.soundLog, &options.record}) {
    if (*file && file->value().is_relative()) *file = folder / file->value();
  }
  // Set even when no file was named, since a key script's shots are resolved against it later.
  options.shotFolder = folder;
}

// What durlo --help prints.
std::string usageText() {
  // The limits, defaults and exit statuses are written out by hand here, so a change to
  // largestScale or to the flag table needs the same change in this text.
  return "usage: durlo [OPTION]...\n"
         "The snake game DURLO, in a window. Its records file is durlo.rec in the current\n"
         "folder; where there is none, the window plays in ~/.local/share/durlo\n"
         "($XDG_DATA_HOME/durlo), given the shipped records file on the first run.\n"
         "\n"
         "  --scale N             window of N x 320 by N x 240 pixels (1 to 12; default:\n"
         "                        the size the window was left at, else 3)\n"
         "  --fullscreen          start in full screen (Alt+Enter and F11 toggle it)\n"
         "  --mute                no sound; all timing stays the same (Alt+End toggles it)\n"
         "  --keys FILE           feed key presses from a key script\n"
         "  --headless            no window and no sound, on a virtual clock; needs --keys\n"
         "  --clock hh:mm:ss      start of the virtual clock (headless; default: now,\n"
         "  --date mm-dd-yyyy       or what the first line of a recorded script says)\n"
         "  --sound-log FILE      write every tone as it starts: start units, frequency\n"
         "                        or 0, length in units, fg or bg\n"
         "  --record FILE         write the session's keys as a key script\n"
         "  --records-dir DIR     play in DIR, the folder of durlo.rec; the files named\n"
         "                        here and a key script's shots stay where they were\n"
         "                        named, from the folder the game started in\n"
         "  -h, --help            show this help and exit\n"
         "  -v, --version         show the version and exit\n"
         "\n"
         "A key script has one event a line, WHEN ACTION [ARGUMENT], WHEN being\n"
         "milliseconds of program time or +N after the previous event:\n"
         "  key NAME | key C | key CODE:SCAN   one key (Up Down Left Right Enter\n"
         "                                     Backspace Tab Esc Space Home End PgUp\n"
         "                                     PgDn Ins Del F1..F10, a character, a pair)\n"
         "  type TEXT                          one key per character\n"
         "  shot FILE.png                      the screen as a 320x200 PNG\n"
         "  close                              the player closes the window\n"
         "\n"
         "Keys in the menu: Up and Down choose the line, Enter starts the game or, on\n"
         "F fin, quits. Typing writes the name over the character at the cursor, Left and\n"
         "Right move the cursor, Backspace blanks the character before it (the rest stays\n"
         "where it is), Tab clears the name, and Esc types a left arrow into it. Keys in a\n"
         "game: the arrow keys, the keypad's 8 (up), 4 (left), 6 (right), 2 and 5 (down;\n"
         "5 with Num Lock on), PgUp (up) and PgDn (down) steer the snake; turning straight\n"
         "back into it ends the game, and nothing pauses it. In the window, F11 or\n"
         "Alt+Enter switches full screen on and off, Alt+Up and Alt+Down set the volume,\n"
         "Alt+End turns the sound off and on, and F12 or PrintScreen saves a screenshot.\n"
         "A game controller steers with its pad; A or Start is Enter, B is Backspace.\n"
         "\n"
         "A screenshot is the picture at 1600x1200, saved as durlo-NNNN.png in\n"
         "the pictures folder ($XDG_PICTURES_DIR or xdg-user-dir PICTURES; without one,\n"
         "~/.local/share/durlo). The window's size, full screen, mute and volume are kept\n"
         "in $XDG_CONFIG_HOME/durlo/durlo.conf (~/.config/durlo/durlo.conf); the options\n"
         "above win for one run without changing it. Headless runs read none of it.\n"
         "\n"
         "Exit status: 0 after the quit entry or a closed window, 1 when the game ended on\n"
         "an error or there is no display, 2 for a bad command line or key script, 3 when\n"
         "the game ran but its sound log or recording could not be written whole.\n";
}

}  // namespace app
