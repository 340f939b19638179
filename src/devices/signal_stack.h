#pragma once
// A handler for a fatal signal must be able to run even when the signal is
// a stack overflow, to put the terminal back in order: every thread that
// runs the interpreter gets an alternate signal stack of its own.
namespace tarvik {

// Gives the calling thread an alternate signal stack, once; it is released
// when the thread ends.
void useAlternateSignalStack();

}  // namespace tarvik
