#pragma once
// The bytes of a text value, shared instead of copied: reading a variable,
// passing an argument or storing an element only counts one more owner.
// A text with a single owner grows in place, so appending a character to a
// long text costs one character, not a copy of the text. The counts are
// plain integers: a script runs on one thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

struct TextRep {
  uint32_t refs;
  uint32_t size;
  uint32_t capacity;
  uint32_t reserved;
  char* bytes() { return reinterpret_cast<char*>(this + 1); }
  const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
};

class SharedText {
 public:
  SharedText() noexcept = default;
  explicit SharedText(std::string_view text) : rep_(make(text)) {}
  SharedText(const SharedText& other) noexcept : rep_(other.rep_) { retain(rep_); }
  SharedText(SharedText&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
  SharedText& operator=(const SharedText& other) noexcept {
    retain(other.rep_);
    release(rep_);
    rep_ = other.rep_;
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    if (this != &other) {
      release(rep_);
      rep_ = other.rep_;
      other.rep_ = nullptr;
    }
    return *this;
  }
  ~SharedText() { release(rep_); }

  std::string_view view() const noexcept {
    return rep_ ? std::string_view(rep_->bytes(), rep_->size) : std::string_view();
  }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: reads like a string
  const char* data() const noexcept { return rep_ ? rep_->bytes() : ""; }
  size_t size() const noexcept { return rep_ ? rep_->size : 0; }
  bool empty() const noexcept { return size() == 0; }
  std::string str() const { return std::string(view()); }

  // Appends in place when this is the only owner, into a fresh copy with room
  // to grow otherwise.
  void append(std::string_view more);

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.rep_ == b.rep_ || a.view() == b.view();
  }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }

  // For the value record, which keeps the representation in a union.
  TextRep* release() noexcept {
    TextRep* r = rep_;
    rep_ = nullptr;
    return r;
  }
  static SharedText adopt(TextRep* rep) noexcept {
    SharedText t;
    t.rep_ = rep;
    return t;
  }
  static void retain(TextRep* rep) noexcept {
    if (rep) ++rep->refs;
  }
  static void release(TextRep* rep) noexcept {
    if (rep && --rep->refs == 0) destroy(rep);
  }
  static TextRep* make(std::string_view text);

 private:
  static void destroy(TextRep* rep) noexcept;
  TextRep* rep_ = nullptr;
};

}  // namespace tarvik
