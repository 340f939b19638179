#pragma once
// Library-level messages (rational, complex and matrix arithmetic, domain
// errors) are written as one console line through this hook, which the
// script run points at its console.
#include <functional>
#include <string_view>

namespace tarvik {

using MessageSink = std::function<void(std::string_view)>;

// Returns the sink that was set before.
MessageSink setMessageSink(MessageSink sink);
void emitMessageLine(std::string_view line);

// Points the messages somewhere else for as long as it lives.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink sink) : previous_(setMessageSink(std::move(sink))) {}
  ~ScopedMessageSink() { setMessageSink(std::move(previous_)); }
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink previous_;
};

}  // namespace tarvik
