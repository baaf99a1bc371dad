#pragma once
// A failure of one of the tool's commands, with a message that names the file and, for text
// input, the line. The command's caller prints it and ends with status 1; nothing deeper
// stops the process.
#include <cstring>
#include <stdexcept>
#include <string>

namespace murvo::tool {

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `text`, then the system's words for the error number of a failed call (errno): how every
// message tells why the system refused. Nothing is added for 0, where no call said why.
inline std::string WithErrno(std::string text, int error_number) {
  if (error_number != 0) text += std::string(": ") + std::strerror(error_number);
  return text;
}

}  // namespace murvo::tool
