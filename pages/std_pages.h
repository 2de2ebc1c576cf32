// Standard-mode pages: the function pages of a heli model kept in Standard mode. The
// channel pages (Reverse, Sub-trim, Fail-safe, Travel adjust, Throttle hold, Switch
// assignment) edit the limits and the switch assignment; the curve pages (Throttle and
// Pitch curves, D/R & Exp, Gyro sense, Swash) edit the mixers of one function in place,
// found through mapped_std_channels. A group whose size does not match its switch shows
// only "Invalid model ini!" and is not touched.
#pragma once
#include "core/model.h"
#include "gui/gui.h"

#define STD_ROWS 4        // rows a 51-pixel scrollable of 13-pixel rows builds
#define STD_DR_ROWS 3     // D/R rows: one per dual-rate position
#define STD_POINTS 9      // points of the throttle and pitch curves
#define STD_GROUP 4       // mixers of one function a page reads
#define STD_GYRO_POS 3    // gyro gains: one per position of a three-position switch
#define STD_TEXT_LEN 32

// One channel-list page (Reverse, Sub-trim, Fail-safe).
struct StdPageDefs {
    guiValueCallback value_cb;  // data: the channel index
    guiSelectCallback press_cb; // or null
};

struct stdchan_obj {
    struct guiScrollable scrollable;
    struct guiLabel name[STD_ROWS];
    struct guiTextSelect value[STD_ROWS];
};

struct stdtravel_obj {
    struct guiLabel down_label, up_label;
    struct guiScrollable scrollable;
    struct guiLabel name[STD_ROWS];
    struct guiTextSelect down[STD_ROWS], up[STD_ROWS];
};

struct stdhold_obj {
    struct guiLabel hold_label, pos_label;
    struct guiTextSelect hold, pos;
};

struct stdswitch_obj {
    struct guiScrollable scrollable;
    struct guiLabel name[STD_ROWS];
    struct guiTextSelect value[STD_ROWS];
};

struct stdcurve_obj {
    struct guiLabel msg;
    struct guiTextSelect mode, hold;
    struct guiLabel label[STD_POINTS];
    struct guiTextSelect point[STD_POINTS];
    struct guiXYGraph graph;
};

struct stddrexp_obj {
    struct guiLabel msg;
    struct guiTextSelect type;
    struct guiScrollable scrollable;
    struct guiLabel name[STD_DR_ROWS];
    struct guiTextSelect rate[STD_DR_ROWS], expo[STD_DR_ROWS];
    struct guiXYGraph graph;
};

struct stdgyro_obj {
    struct guiLabel msg;
    struct guiLabel chan_label;
    struct guiTextSelect chan;
    struct guiLabel label[STD_GYRO_POS];
    struct guiTextSelect gain[STD_GYRO_POS];
};

struct stdswash_obj {
    struct guiTextSelect type;
    struct guiLabel label[3];
    struct guiTextSelect mix[3];
};

// Page state of every standard page.
struct std_page {
    struct Mixer *mixer_ptr[STD_GROUP];  // the group being edited, in list order, null-padded
    struct Mixer *cur_mixer;             // the mixer the curve pages show, or null
    struct Mixer mixer[10];              // working copies while a group is rewritten
    s16 raw_copy[NUM_SOURCES + 1];       // source values the graph cursors follow
    char tmpstr[STD_TEXT_LEN];           // text the value callbacks give
};

// ---- Shared helpers ----------------------------------------------------------------

// Row label of output channel ch (data): the protocol's order names channels 1..5
// ('1-THR' under DSM), then '6-PIT', '7-AUX2' ...
const char *STDMIX_channelname_cb(struct GuiObject *obj, const void *data);
// "Normal", "Idle Up 1", "Idle Up 2"; anything else "Thr hold".
const char *STDMIX_ModeName(int mode);
// The used mixers of dest in list order into out[0..max-1], the rest null; the count.
int STDMIX_GetMixers(struct Mixer **out, int dest, int max);
// One mixer's response to x (inverted source, curve, scalar, offset), clamped to min..max.
s16 STDMIX_EvalMixerCb(s16 x, const struct Mixer *mixer, s16 max, s16 min);
// Shows only the message of a group that does not fit its switch, at (0, y).
void STDMIX_ShowInvalid(struct guiLabel *label, u16 y);

// ---- Channel pages -------------------------------------------------------------------

void STANDARD_Init(const struct StdPageDefs *defs);
void PAGE_ReverseInit(int page);
void PAGE_SubtrimInit(int page);
void PAGE_FailSafeInit(int page);
void PAGE_TravelAdjInit(int page);
void PAGE_ThroHoldInit(int page);
void PAGE_SwitchAssignInit(int page);
u8 PAGE_SwitchAssignAction(u32 buttons, u8 flags, void *data);

// ---- Curve pages ---------------------------------------------------------------------

void PAGE_ThroCurvesInit(int page);
void PAGE_PitCurvesInit(int page);
void PAGE_CurvesEvent(void);
void PAGE_DrExpInit(int page);
void PAGE_GyroSenseInit(int page);
void PAGE_SwashInit(int page);
// The nine point editors of a curve page: labels and selectors in screen order (L, H, M,
// 2, 3, 4, 6, 7, 8); inner point k is editable when bit k-1 of editable is set.
void STANDARD_DrawCurvePoints(struct guiLabel *labels, struct guiTextSelect *selectors, u8 editable,
                              guiSelectCallback press, guiValueCallback value);

// Tests: forget what the pages remember between visits.
void STDPAGE_Reset(void);
void STDCHAN_Reset(void);
void STDCURVE_Reset(void);
