/*
 * Grows the joined text one line at a time and cuts single lines back out of it by their recorded
 * offsets.
 */
#include "driver/source_text.h"

namespace tarvik {

void SourceText::append(std::string_view line, uint32_t file, uint32_t number) {
  // Recorded before the text grows, so the offset is this line's first byte.
  lines.push_back(Line{file, number, static_cast<uint32_t>(text.size())});
  text.append(line);
  text.push_back('\n');
}

std::string_view SourceText::textOf(uint32_t line) const {
  uint32_t begin = at(line).offset;
  size_t end = text.find('\n', begin);
  if (end == std::string::npos) end = text.size();
  return std::string_view(text).substr(begin, end - begin);
}

}  // namespace tarvik
