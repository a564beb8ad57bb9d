#include "records/records_file.h"

#include "records/records_merge.h"

namespace records {

namespace {

constexpr int firstOption = 1, lastOption = 5;
constexpr int recordLineLength = 23;

// Another game in the same folder may have saved since this run read the file: each option
// keeps the better of the stored line and the run's, the run's only when its score is higher
// (a record is beaten by a strictly higher score, and a line the other game stored stays
// against an equal one). The speed byte is the run's, as read at start-up. A file that cannot
// be read leaves the run's lines as they are.
void keepStoredRecords(game::Program& p) {
  machine::Files& files = p.m.files;
  if (!files.openForReadingIfReadable(recordsFileName)) return;
  files.readChars(1);
  for (int option = firstOption; option <= lastOption; ++option) {
    std::string stored = files.readChars(recordLineLength);
    std::string& line = p.state.recordLines[option];
    if (!beatsStoredLine(line, stored)) line = std::move(stored);
  }
  files.closeFiles();
}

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
// file adds the end-of-file mark and the zero filling. The stored file is read again first, in
// the save's turn, so that two games playing from one folder keep both their records.
void writeRecordsFile(game::Program& p) {
  machine::Machine& m = p.m;
  const machine::Files::SaveTurn turn = m.files.waitForSaveTurn(recordsFileName);
  keepStoredRecords(p);
  m.openForWriting(recordsFileName);
  m.writeText(machine::charText(p.state.speedFactor));
  for (int option = firstOption; option <= lastOption; ++option) {
    m.writeText(p.state.recordLines[option]);
  }
  m.writeLineEnd();
  m.closeFiles();
}

}  // namespace records
