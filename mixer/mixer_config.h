// Keeping the mixer list in shape: groups of one destination read and replaced, free slots
// and mixers of destinations without mixers removed, groups ordered so that a destination
// comes after the channels it reads; limits in and out; template and swash names; the
// re-mapping of the first five channels to the protocol's channel order.
#pragma once
#include "core/model.h"

// Copies the used mixers of dest (0..21) in list order into out, at most max; returns the
// count copied.
int MIXER_GetMixers(int dest, struct Mixer *out, int max);
// Replaces the group of list[0].dest by the used entries of list, compacts and orders the
// whole list. count 0 (list may be NULL) only compacts and orders. Returns 0 and changes
// nothing when the list has no room ("Need %d free mixers, but only %d are available").
int MIXER_SetMixers(struct Mixer *list, int count);
// Limits of output channel ch; zeros (get) or ignored (set) for ch above 11.
void MIXER_GetLimit(int ch, struct Limit *out);
void MIXER_SetLimit(int ch, const struct Limit *in);
// A fresh mixer for destination ch: source ch + 1, expo curve with all points 0, scalar
// 100; smooth, muxtype and usetrim are left as they were.
void MIXER_InitMixer(struct Mixer *mixer, int ch);
// Model.templates[dest] (enum MixerTemplate); out-of-range destinations read as none.
u8 MIXER_GetTemplate(int dest);
void MIXER_SetTemplate(int dest, u8 tmpl);
// "None", "Simple", "Expo&DR", "Complex", "Cyclic1".."Cyclic3"; "Unknown" otherwise.
const char *MIXER_TemplateName(int tmpl);
// "None", "120", "120X", "140", "90"; "" otherwise. Also the model file's words.
const char *MIXER_SwashType(int type);
// Moves the mixers and templates of the first five destinations from the EATRG order to
// the current protocol's channel order, then compacts and orders the list.
void MIXER_AdjustForProtocol(void);
