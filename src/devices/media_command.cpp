/*
 * Takes a command apart from the front, word by word, with nextWord() shortening the same view
 * each time. The verb in the result is set last, so a command that is incomplete or has an
 * unexpected flag comes back as Unknown, even if some other fields are already filled. Verbs,
 * aliases and flags are lowercased; the path keeps its case.
 */
#include "devices/media_command.h"

#include "storage/text.h"

namespace tarvik {
namespace {

// The next space-separated word of `rest`, taken off its front.
std::string_view nextWord(std::string_view& rest) {
  size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  size_t end = rest.find(' ');
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return word;
}

}  // namespace

MediaRequest parseMediaCommand(std::string_view command) {
  MediaRequest request;
  std::string_view rest = command;
  std::string verb = toLower(nextWord(rest));
  if (verb == "open") {
    size_t open = rest.find('"');
    // A missing opening quote carries over into close, so the one check below covers both quotes.
    size_t close = open == std::string_view::npos ? open : rest.find('"', open + 1);
    if (close == std::string_view::npos) return request;
    request.path = std::string(rest.substr(open + 1, close - open - 1));
    rest.remove_prefix(close + 1);
    // Words such as the type and its value are passed over; if alias appears twice, the last one
    // counts.
    for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
      if (toLower(word) == "alias") request.alias = toLower(nextWord(rest));
    }
    if (request.path.empty() || request.alias.empty()) return request;
    request.verb = MediaVerb::Open;
  } else if (verb == "play" || verb == "close") {
    request.alias = toLower(nextWord(rest));
    if (request.alias.empty()) return request;
    for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
      std::string flag = toLower(word);
      if (verb == "play" && flag == "repeat") request.repeat = true;
      else if (verb == "play" && flag == "wait") request.wait = true;
      else return request;  // a flag this service does not offer
    }
    request.verb = verb == "play" ? MediaVerb::Play : MediaVerb::Close;
  }
  return request;
}

}  // namespace tarvik
