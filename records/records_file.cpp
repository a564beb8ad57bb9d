#include "records/records_file.h"

namespace records {

namespace {

constexpr int firstOption = 1, lastOption = 5;
constexpr int recordLineLength = 23;

}  // namespace

// Start-up: the speed byte and the five record lines, taken as they stand in the file.
void loadRecords(game::Program& p) {
  machine::Machine& m = p.m;
  m.openForReading(recordsFileName);
  p.state.speedFactor = static_cast<game::Int>(machine::firstCode(m.readChars(1)));
  for (int option = firstOption; option <= lastOption; ++option) {
    p.state.recordLines[option] = m.readChars(recordLineLength);
  }
  m.closeFiles();
}

// The quit entry: the records of the run go to disk, but only when one was beaten.
void saveRecords(game::Program& p) {
  if (p.state.recordsChanged == 0) return;
  p.m.locate(22, 2);
  p.m.printLine("J'enregistre les records...");
  writeRecordsFile(p);
}

// The 128-byte block: speed byte, the five lines one after another, a line end; closing the
// file adds the end-of-file mark and the zero filling.
void writeRecordsFile(game::Program& p) {
  machine::Machine& m = p.m;
  m.openForWriting(recordsFileName);
  m.writeText(machine::charText(p.state.speedFactor));
  for (int option = firstOption; option <= lastOption; ++option) {
    m.writeText(p.state.recordLines[option]);
  }
  m.writeLineEnd();
  m.closeFiles();
}

}  // namespace records
