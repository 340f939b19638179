/*
 * Passes library messages to one shared sink, or to standard output while none is set.
 */
#include "runtime/messages.h"

#include <cstdio>

namespace tarvik {

namespace {
MessageSink& sink() {
  static MessageSink current;
  return current;
}
}  // namespace

MessageSink setMessageSink(MessageSink s) {
  // Moved out first so the caller can put it back.
  MessageSink previous = std::move(sink());
  sink() = std::move(s);
  return previous;
}

void emitMessageLine(std::string_view line) {
  if (sink()) {
    sink()(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
}

}  // namespace tarvik
