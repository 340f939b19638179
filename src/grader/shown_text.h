#pragma once
// A script's output made safe to show in a terminal or an XML report: it may
// hold control characters and bytes that are not UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik::grading {

// Each UTF-8 character as it is; control characters and bytes that are not
// UTF-8 as \t, \r or \xNN. With `keepLayout`, tabs and line feeds stay. The
// result is valid UTF-8 with no character that XML forbids.
std::string visibleText(std::string_view text, bool keepLayout = false);

// The characters of UTF-8 text (a terminal column each).
size_t characterCount(std::string_view text);

// The characters of UTF-8 text from character `first` on, at most `count`.
std::string_view characterSlice(std::string_view text, size_t first, size_t count);

// Text for an XML element or attribute: &, <, >, " and ' escaped.
std::string xmlEscaped(std::string_view text);

}  // namespace tarvik::grading
