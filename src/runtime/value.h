#pragma once
// The result of every evaluation: a number, a truth value, a complex number,
// a text or an exact fraction. A tag, the number, and one more word: the
// imaginary part, the shared bytes of a text, or the shared numerator and
// denominator of a fraction. The number is readable for every kind (the real
// part, the quotient, 1 or 0 for a truth value, 0 for a text), so code that
// only wants "the number of the value" never looks at the kind. Copies cost
// three words and, for a text or a fraction, one count.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/shared_text.h"

namespace tarvik {

// Kinds that own a shared representation come last.
enum class ValueKind : uint8_t { Number, Boolean, Complex, Text, Rational };

struct RationalRep {
  uint32_t refs;
  int64_t num;
  int64_t den;
};

class Value {
 public:
  Value() noexcept : kind_(ValueKind::Number), bits_(0) {}
  Value(const Value& other) noexcept : kind_(other.kind_), number(other.number), bits_(other.bits_) { retain(); }
  Value(Value&& other) noexcept : kind_(other.kind_), number(other.number), bits_(other.bits_) {
    other.kind_ = ValueKind::Number;
    other.bits_ = 0;
  }
  Value& operator=(const Value& other) noexcept {
    if (this != &other) {
      Value copy(other);
      swap(copy);
    }
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      Value moved(std::move(other));
      swap(moved);
    }
    return *this;
  }
  ~Value() { dropShared(); }

  ValueKind kind() const { return kind_; }
  bool isNumber() const { return kind_ != ValueKind::Text; }
  bool isText() const { return kind_ == ValueKind::Text; }
  bool isBoolean() const { return kind_ == ValueKind::Boolean; }
  bool isRational() const { return kind_ == ValueKind::Rational; }
  bool isComplex() const { return kind_ == ValueKind::Complex; }
  bool isPlainNumber() const { return kind_ == ValueKind::Number; }

  // The text of a text value; empty for every other kind.
  std::string_view text() const {
    return kind_ == ValueKind::Text && text_ ? std::string_view(text_->bytes(), text_->size) : std::string_view();
  }
  // The same bytes, shared (one more owner, no copy).
  SharedText sharedText() const {
    if (kind_ != ValueKind::Text) return SharedText();
    SharedText::retain(text_);
    return SharedText::adopt(text_);
  }
  // Takes the bytes out of a text value, leaving the number 0.
  SharedText takeText() {
    if (kind_ != ValueKind::Text) return SharedText();
    SharedText t = SharedText::adopt(text_);
    kind_ = ValueKind::Number;
    bits_ = 0;
    return t;
  }
  double imag() const { return kind_ == ValueKind::Complex ? imag_ : 0; }
  int64_t ratNum() const { return kind_ == ValueKind::Rational ? rational_->num : 0; }
  int64_t ratDen() const { return kind_ == ValueKind::Rational ? rational_->den : 1; }

  static Value ofNumber(double x) {
    Value v;
    v.number = x;
    return v;
  }
  static Value ofText(SharedText s) {
    Value v;
    v.kind_ = ValueKind::Text;
    v.text_ = s.release();
    return v;
  }
  static Value ofText(std::string_view s) { return ofText(SharedText(s)); }
  static Value ofText(const std::string& s) { return ofText(std::string_view(s)); }
  static Value ofText(const char* s) { return ofText(std::string_view(s)); }
  static Value ofBool(bool b) {
    Value v;
    v.kind_ = ValueKind::Boolean;
    v.number = b ? 1 : 0;
    return v;
  }
  static Value ofComplex(double re, double im) {
    Value v;
    v.kind_ = ValueKind::Complex;
    v.number = re;
    v.imag_ = im;
    return v;
  }
  // Takes a fraction that is already in lowest terms with a positive denominator.
  static Value ofRational(int64_t num, int64_t den) {
    Value v;
    v.rational_ = new RationalRep{1, num, den};
    v.kind_ = ValueKind::Rational;
    v.number = static_cast<double>(num) / static_cast<double>(den);
    return v;
  }

  void swap(Value& other) noexcept {
    std::swap(kind_, other.kind_);
    std::swap(number, other.number);
    std::swap(bits_, other.bits_);
  }

 private:
  void retain() noexcept {
    if (kind_ == ValueKind::Text) SharedText::retain(text_);
    else if (kind_ == ValueKind::Rational) ++rational_->refs;
  }
  void dropShared() noexcept {
    if (kind_ < ValueKind::Text) return;
    if (kind_ == ValueKind::Text) SharedText::release(text_);
    else if (--rational_->refs == 0) delete rational_;
  }

  ValueKind kind_;

 public:
  double number = 0;  // the number, the real part, the quotient, 1 or 0; 0 for text

 private:
  union {
    TextRep* text_;
    RationalRep* rational_;
    double imag_;
    uint64_t bits_;
  };
};

static_assert(sizeof(Value) == 24, "a value is a tag, a number and one word");

}  // namespace tarvik
