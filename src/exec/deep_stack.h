#pragma once
// The machine stack a run needs: 255 nested FUNCTION calls, each evaluating
// an expression nested as deep as the parser allows, go far beyond the usual
// 8 MB, so a run gets a stack of its own, and a call is refused before that
// stack runs out.
#include <functional>

namespace tarvik {

// Runs `work` to its end on a thread with a large stack (or, when no such
// thread can be made, on the calling thread) and returns when it is done.
void runWithDeepStack(const std::function<void()>& work);

// True when the calling thread has too little stack left for one more
// procedure call at the deepest nesting.
bool stackNearlyExhausted();

// Called where an exception from deep in the run was caught: in builds with
// the address sanitizer, clears its marks of the frames the exception
// unwound; elsewhere nothing.
void forgetUnwoundFrames();

}  // namespace tarvik
