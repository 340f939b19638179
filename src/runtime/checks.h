#pragma once
// Checks of what the code takes for granted, made in the checked builds (the
// sanitizer build) and compiled away in the others.
#include <cstdio>
#include <cstdlib>

#ifdef TARVIK_CHECKED
#define TARVIK_CHECK(condition)                                                                   \
  do {                                                                                            \
    if (!(condition)) {                                                                           \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);          \
      std::abort();                                                                               \
    }                                                                                             \
  } while (0)
#else
#define TARVIK_CHECK(condition) ((void)0)
#endif
