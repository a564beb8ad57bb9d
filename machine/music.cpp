#include "machine/music.h"

#include <algorithm>
#include <array>
#include <optional>

#include "machine/failure.h"

namespace machine {

namespace {

// The twelve notes of the top octave, C to B, in hertz; lower octaves halve them.
constexpr std::array<int, 12> topOctave{4186, 4435, 4699, 4978, 5274, 5588,
                                        5920, 6272, 6645, 7040, 7459, 7902};
constexpr int topOctaveNumber = 6;

// Sound units of a whole note at one quarter note per minute.
constexpr long wholeNoteUnits = 139776;
// The longest entry the sound output takes.
constexpr long longestEntry = 65535;

// Semitone above C of each note letter A..G.
constexpr std::array<int, 7> letterSemitone{9, 11, 0, 2, 4, 5, 7};

constexpr int endOfText = -1;

// Reads a music text command by command: blanks and semicolons vanish wherever they stand and
// lower-case letters read as upper case.
class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}

  // The next character that counts, upper case, or endOfText; left in place.
  int peek() {
    while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == ';')) {
      ++position_;
    }
    if (position_ == text_.size()) return endOfText;
    const auto c = static_cast<unsigned char>(text_[position_]);
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }
  int take() {
    const int c = peek();
    if (c != endOfText) ++position_;
    return c;
  }
  bool atEnd() { return peek() == endOfText; }

  // A number of up to five digits if one is written here.
  std::optional<int> number() {
    if (!isDigit(peek())) return std::nullopt;
    int value = 0;
    for (int digits = 1; isDigit(peek()); ++digits) {
      if (digits > 5) raise(5);
      value = value * 10 + (take() - '0');
    }
    return value;
  }
  // The number a command needs, within its range.
  int numberIn(int low, int high) {
    const std::optional<int> n = number();
    if (!n || *n < low || *n > high) raise(5);
    return *n;
  }
  int dots() {
    int count = 0;
    while (peek() == '.') {
      take();
      ++count;
    }
    return count;
  }

 private:
  static bool isDigit(int c) { return c >= '0' && c <= '9'; }
  std::string_view text_;
  std::size_t position_ = 0;
};

// The semitone of a note letter with the sign after it; B and E have no sharp, C and F no flat.
int noteSemitone(int letter, MusicReader& in) {
  const int semitone = letterSemitone[static_cast<std::size_t>(letter - 'A')];
  const int sign = in.peek();
  if (sign == '#' || sign == '+') {
    in.take();
    if (letter == 'B' || letter == 'E') raise(5);
    return semitone + 1;
  }
  if (sign == '-') {
    in.take();
    if (letter == 'C' || letter == 'F') raise(5);
    return semitone - 1;
  }
  return semitone;
}

// Sound units of a note or silence of `length` (1 whole, 4 quarter...) at `tempo`, with dots.
int noteUnits(int tempo, int length, int dots) {
  long units = wholeNoteUnits / (tempo * length);
  for (int i = 0; i < dots; ++i) units = std::min(units * 3 / 2, longestEntry);
  return static_cast<int>(units);
}

// A note of `units` as the articulation sounds it: the tone and the silence after it.
void playNote(ToneQueue& tones, Articulation articulation, int frequency, int units) {
  int tone = units, rest = 0;
  if (articulation == Articulation::normal) {
    tone = std::max(units * 7 / 8, 1);
    rest = units / 8;
  } else if (articulation == Articulation::staccato) {
    tone = std::max(units * 3 / 4, 1);
    rest = units / 4;
  }
  tones.play(frequency, tone);
  if (rest > 0) tones.play(0, rest);
}

}  // namespace

// The pitch table: the top octave's value halved for each octave below, to the nearest hertz.
int noteFrequency(int octave, int semitone) {
  if (octave < 0 || octave > topOctaveNumber || semitone < 0 || semitone > 11) raise(5);
  const int shift = topOctaveNumber - octave;
  return (topOctave[static_cast<std::size_t>(semitone)] + (1 << shift >> 1)) >> shift;
}

MusicPlayer::MusicPlayer(ToneQueue& tones) : tones_(tones) {}

// playMusic: the text's commands in order, each note and silence going to the sound output in
// the mode of its moment. A broken command fails with error 5; what came before it stays.
void MusicPlayer::play(std::string_view text) {
  MusicReader in(text);
  MusicSettings& s = settings_;
  while (!in.atEnd()) {
    const int command = in.take();
    switch (command) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        const int semitone = noteSemitone(command, in);
        const int length = in.number().value_or(s.length);
        if (length < 1 || length > 64) raise(5);
        const int units = noteUnits(s.tempo, length, in.dots());
        playNote(tones_, s.articulation, noteFrequency(s.octave, semitone), units);
        break;
      }
      case 'N': {
        const int n = in.numberIn(0, 84);
        const int units = noteUnits(s.tempo, s.length, in.dots());
        if (n == 0) {
          tones_.play(0, units);
        } else {
          playNote(tones_, s.articulation, noteFrequency((n - 1) / 12, (n - 1) % 12), units);
        }
        break;
      }
      case 'P': {
        const int length = in.numberIn(0, 64);
        const int dots = in.dots();
        if (length > 0) tones_.play(0, noteUnits(s.tempo, length, dots));
        break;
      }
      case 'O':
        s.octave = in.numberIn(0, topOctaveNumber);
        break;
      case 'L':
        s.length = in.numberIn(1, 64);
        break;
      case 'T':
        s.tempo = in.numberIn(32, 255);
        break;
      case 'M':
        switch (in.take()) {
          case 'F':
            tones_.setForeground(true);
            break;
          case 'B':
            tones_.setForeground(false);
            break;
          case 'N':
            s.articulation = Articulation::normal;
            break;
          case 'L':
            s.articulation = Articulation::legato;
            break;
          case 'S':
            s.articulation = Articulation::staccato;
            break;
          default:
            raise(5);
        }
        break;
      default:
        raise(5);
    }
  }
}

}  // namespace machine
