#pragma once

#include "screen/coded_texts.h"

namespace qta {

// The coded messages of whichever file was named last.
class MessageFile {
 public:
  explicit MessageFile(FileSystem& files) : files_(files) {}

  // Any extension of the name is ignored. A missing file or code gives a text that says so.
  std::string text(std::string_view name, std::string_view code);

 private:
  FileSystem& files_;
  std::string open_name_;
  CodedTexts texts_;
};

}  // namespace qta
