// The random button sequences of pages_buttons_fuzz.cpp over the shipped standard-mode
// heli (model 2): the model menu lists the standard function pages instead of the mixer.
#define FUZZ_MODEL 2
#include "fuzz/pages_buttons_fuzz.cpp"
