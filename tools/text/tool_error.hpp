#pragma once
// A failure of one of the tool's commands, with a message that names the file and, for text
// input, the line. The command's caller prints it and ends with status 1; nothing deeper
// stops the process.
#include <stdexcept>
#include <string>

namespace murvo::tool {

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace murvo::tool
