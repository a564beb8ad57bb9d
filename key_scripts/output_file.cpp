/*
 * Each operation checks the C library's result and can only set the failure flag, never clear it,
 * so a caller may write freely and ask once at close().
 */
#include "key_scripts/output_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace key_scripts {

OutputFile::OutputFile(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {
  if (!file_)
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
}

OutputFile::~OutputFile() {
  close();
}

void OutputFile::write(std::string_view text) {
  if (file_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

void OutputFile::flush() {
  if (file_ && std::fflush(file_) != 0) failed_ = true;
}

bool OutputFile::close() {
  if (file_ && std::fclose(file_) != 0) failed_ = true;
  // Cleared even after a failed fclose, so that the destructor's close() does not close the stream
  // twice.
  file_ = nullptr;
  return !failed_;
}

}  // namespace key_scripts
