#pragma once
// Library-level messages (rational, complex and matrix arithmetic, domain
// errors) are written as one console line through this hook, which the
// script run points at its console.
#include <functional>
#include <string_view>

namespace tarvik {

using MessageSink = std::function<void(std::string_view)>;

void setMessageSink(MessageSink sink);
void emitMessageLine(std::string_view line);

}  // namespace tarvik
