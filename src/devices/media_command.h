#pragma once
// The media-control command strings that PLAYSOUND sends for files other
// than wave files, read into their parts:
//   open "path" type mpegvideo alias NAME
//   play NAME [repeat] [wait]
//   close NAME
#include <string>
#include <string_view>

namespace tarvik {

enum class MediaVerb { Unknown, Open, Play, Close };

struct MediaRequest {
  MediaVerb verb = MediaVerb::Unknown;
  std::string path;   // open: the file, without its quotes
  std::string alias;  // the name the other commands use
  bool repeat = false;
  bool wait = false;
};

MediaRequest parseMediaCommand(std::string_view command);

// Result codes of a media command: 0 is success.
constexpr int kMediaOk = 0;
constexpr int kMediaUnknownCommand = 1;
constexpr int kMediaNotOpen = 2;        // no device is open under that alias
constexpr int kMediaAliasInUse = 3;
constexpr int kMediaCannotOpen = 4;     // missing, unreadable or undecodable file

}  // namespace tarvik
