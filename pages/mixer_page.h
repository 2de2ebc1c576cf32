// The "Mixer" pages: the channel list, the mixer editor of one destination on a private
// copy of its mixers, the limits editor (applied at once) and the curve editor (a working
// copy written back on Save). They share one page state.
#pragma once
#include "core/model.h"
#include "gui/gui.h"

#define MIXPAGE_MAX_MIXERS 10  // mixers of one destination the editor handles
#define MIXPAGE_ROWS 4         // row records: the visible rows of a 51-pixel list
#define MIXPAGE_ENTRIES 2      // channels on one screen of the list

// Objects of the mixer pages (one member of gui_objs); one screen at a time.
struct mixpage_obj {
    union {
        struct {
            struct guiButton name[MIXPAGE_ENTRIES];
            struct guiLabel cyc_name[MIXPAGE_ENTRIES];
            struct guiButton tmpl[MIXPAGE_ENTRIES];
            struct guiLabel src[MIXPAGE_ENTRIES];
            struct guiLabel sw1[MIXPAGE_ENTRIES];
            struct guiLabel sw2[MIXPAGE_ENTRIES];
            struct guiScrollbar scrollbar;
            struct guiKeyboard keyboard;
        } list;
        struct {
            struct guiLabel chan;
            struct guiTextSelect tmpl;
            struct guiButton save;
            struct guiScrollable scrollable;
            struct guiLabel caption[MIXPAGE_ROWS];
            struct guiRect line[MIXPAGE_ROWS];
            struct guiTextSelect value[MIXPAGE_ROWS];
            struct guiButton button[MIXPAGE_ROWS];
            struct guiXYGraph graph;
            struct guiBarGraph bar;
        } edit;
        struct {
            struct guiLabel title;
            struct guiButton revert;
            struct guiScrollable scrollable;
            struct guiLabel caption[MIXPAGE_ROWS];
            struct guiTextSelect value[MIXPAGE_ROWS];
        } limits;
        struct {
            struct guiTextSelect name;
            struct guiButton save;
            struct guiRect line;
            struct guiLabel caption[3];
            struct guiTextSelect smooth;
            struct guiTextSelect point;
            struct guiTextSelect value;
            struct guiXYGraph graph;
        } curve;
    } u;
};

// Page state of the mixer pages (one member of pagemem).
struct mixer_page {
    // channel list
    u8 top_channel;         // list index of the first entry on screen
    u8 max_scroll;          // largest top_channel
    u8 entries_per_page;    // 2
    u8 are_limits_changed;  // the limits editor changed limit
    u8 channel;             // destination being edited
    struct Limit limit;     // working copy of that channel's limits
    char tmpstr[32];        // text returned by label callbacks
    // mixer editor
    struct Mixer mixer[MIXPAGE_MAX_MIXERS];
    struct Mixer *cur_mixer;
    u8 num_mixers;          // mixers the template uses (and saving stores)
    u8 num_complex_mixers;  // count chosen for the complex template
    u8 link_curves;         // expo & rates: bit 0 mid rate, bit 1 low rate use the high curve
    u8 cur_template;        // enum MixerTemplate being edited
    u8 editor_open;         // the mixer editor is shown (live graphs)
    u8 curve_open;          // a curve editor is shown over it
    s16 return_offset;      // the row that opened the curve editor (-1: none)
    s16 raw_copy[NUM_SOURCES + 1];  // the page's copy of the source values
    u8 list[NUM_CHANNELS];  // order handed to the reorder list
    struct GuiObject *scrollable;    // the template rows, removed when the template changes
    struct GuiObject *rowobj[MIXPAGE_ROWS];  // the selectable object of each visible row
    // curve editor
    struct Curve curve;     // working copy
    struct Curve *curveptr; // the mixer's curve Save writes to
    void (*parent)(void);   // redraws the page that opened the editor
    s8 pointsel;            // point index; expo/deadband: 0 pos, 1 neg, -1 both
};

// Channel list (page 13).
void PAGE_MixerInit(int page);
void PAGE_MixerEvent(void);
// Name of destination ch as the mixer pages show it (protocol order, reverse mark,
// cyclic inputs of a heli).
const char *MIXPAGE_ChanNameProtoCB(struct GuiObject *obj, const void *data);

// Mixer editor.
void MIXPAGE_EditMixers(int dest);
void MIXPAGE_ChangeTemplate(int full);
void MIXPAGE_RedrawGraphs(void);
// Stores limit, template and mixers of the editor into the model; 1 on success.
int MIXPAGE_SaveMixers(void);

// Limits and curve editors.
void MIXPAGE_EditLimits(void);
int MIXPAGE_EditCurves(struct Curve *curve, void (*parent)(void));
// For tests: forget the list's scroll position and selection.
void MIXPAGE_Reset(void);
