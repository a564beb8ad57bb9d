// A file the program writes as it runs (a recording, a sound log), through the C library's
// buffered files: the text as given, byte for byte, with any failure to write remembered.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace key_scripts {

class OutputFile {
 public:
  // Creates (or empties) the file; throws std::runtime_error naming it and the reason when it
  // cannot.
  explicit OutputFile(const std::filesystem::path& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view text);
  // What was written so far, handed to the system.
  void flush();
  // The file closed; false when anything written to it was lost.
  bool close();
  bool failed() const { return failed_; }

 private:
  std::FILE* file_;
  bool failed_ = false;
};

}  // namespace key_scripts
