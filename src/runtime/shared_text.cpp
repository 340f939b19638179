#include "runtime/shared_text.h"

#include <cstring>
#include <new>

namespace tarvik {

namespace {

// Texts of one byte (what MID$(s$, i, 1) and CHR$ give) are made once and
// never freed: their count starts so high that it never comes back to 0.
constexpr uint32_t kImmortal = uint32_t{1} << 31;

struct OneByteTexts {
  struct Entry {
    TextRep rep{kImmortal, 1, 1, 0};
    char byte[8]{};
  };
  Entry entries[256]{};
  constexpr OneByteTexts() {
    for (int i = 0; i < 256; ++i) entries[i].byte[0] = static_cast<char>(i);
  }
};
constinit OneByteTexts oneByteTexts;

TextRep* allocate(size_t capacity) {
  void* memory = ::operator new(sizeof(TextRep) + capacity);
  return new (memory) TextRep{1, 0, static_cast<uint32_t>(capacity), 0};
}

}  // namespace

TextRep* SharedText::make(std::string_view text) {
  if (text.empty()) return nullptr;
  if (text.size() == 1) {
    TextRep* rep = &oneByteTexts.entries[static_cast<unsigned char>(text[0])].rep;
    ++rep->refs;
    return rep;
  }
  TextRep* rep = allocate(text.size());
  std::memcpy(rep->bytes(), text.data(), text.size());
  rep->size = static_cast<uint32_t>(text.size());
  return rep;
}

void SharedText::destroy(TextRep* rep) noexcept { ::operator delete(rep); }

void SharedText::append(std::string_view more) {
  if (more.empty()) return;
  size_t size = this->size();
  size_t wanted = size + more.size();
  if (rep_ && rep_->refs == 1 && rep_->capacity >= wanted) {
    std::memcpy(rep_->bytes() + size, more.data(), more.size());
    rep_->size = static_cast<uint32_t>(wanted);
    return;
  }
  // Room to grow: appending one piece at a time costs a copy only now and then.
  size_t capacity = wanted < 16 ? 16 : wanted + wanted / 2;
  if (capacity > UINT32_MAX) capacity = wanted;
  TextRep* grown = allocate(capacity);
  if (size) std::memcpy(grown->bytes(), rep_->bytes(), size);
  // `more` may lie inside this very text: copy it before letting go of it.
  std::memcpy(grown->bytes() + size, more.data(), more.size());
  grown->size = static_cast<uint32_t>(wanted);
  release(rep_);
  rep_ = grown;
}

}  // namespace tarvik
