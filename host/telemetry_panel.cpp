// The telemetry panel window.
#include "host/telemetry_panel.h"
#include "core/clock.h"
#include "emu/settings.h"
#include "host/service_commands.h"
#include "services/telemetry.h"
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Window.H>
#include <stdio.h>
#include <stdlib.h>
#include <string>

namespace {
// Room for the DSM values and the GPS ones: 10 + 5 = 15 rows. A layout with fewer values leaves
// the last rows unused.
const int ROWS = TELEM_DSM_LAST + (TELEM_GPS_LAST - TELEM_GPS_LAT + 1);
const int ROW_H = 22, WIDTH = 380;

// The widgets are made once in build; n and label are filled in again when the layout changes. The
// label text has to live here because FLTK's label() keeps the pointer, not a copy.
struct Row {
    int n;  // value number, 0: row unused in this layout
    Fl_Check_Button *send;
    Fl_Box *name;
    Fl_Input *value;
    Fl_Output *text;
    char label[16];
    s32 sent;  // what Send keeps sending
};

Fl_Window *window;
Row rows[ROWS];
Fl_Box *status;
// -1 stands for no layout yet, so the first layout_rows fills the rows.
int shown_layout = -1;
bool asked;
u32 last_send;

// Value number of row i in layout: the layout's values, then the GPS.
int value_of_row(int i, int layout)
{
    // In the DSM layout rows 0..9 give values 1..10 and rows 10..14 give 36..40. With a smaller
    // last the GPS values move up and the rows after them get 0.
    int last = layout == TELEM_DSM ? (int)TELEM_DSM_LAST : (int)TELEM_DEVO_LAST;
    if (i < last)
        return i + 1;
    int gps = TELEM_GPS_LAT + (i - last);
    return gps <= TELEM_GPS_LAST ? gps : 0;
}

// Builds the text of a telemetry command, so the panel accepts just what a script would. A refused
// entry shows the message and leaves the stored value, sent and the tick as they were.
void enter_cb(Fl_Widget *, void *data)
{
    Row *r = (Row *)data;
    std::string args = std::to_string(r->n) + " " + r->value->value();
    const char *problem = SCRIPT_CheckTelemetry(args.c_str());
    if (problem) {
        status->copy_label(problem);
        return;
    }
    r->sent = (s32)(u32)strtoll(r->value->value(), NULL, 10);
    SCRIPT_SetTelemetry(r->n, r->sent);
    // Setting a button's value in code does not call its callback, so send_cb does not replace
    // sent.
    r->send->value(1);
    // The text is a temporary string, so the label needs its own copy.
    status->copy_label((std::string(r->label) + " set to " + r->value->value()).c_str());
}

// Also runs when the box is unticked, which does no harm: sent is used only while the box is
// ticked.
void send_cb(Fl_Widget *, void *data)
{
    Row *r = (Row *)data;
    r->sent = TELEMETRY_GetValue(r->n);  // ticked by hand: keeps what there is now
}

// Names and the rows shown follow the layout of the model's protocol.
void layout_rows(void)
{
    int layout = TELEMETRY_Type();
    if (layout == shown_layout)
        return;
    shown_layout = layout;
    for (int i = 0; i < ROWS; i++) {
        Row &r = rows[i];
        r.n = value_of_row(i, layout);
        // A row may now stand for another value, so sending stops instead of passing the old
        // number to it.
        r.send->value(0);
        if (!r.n) {
            r.send->hide(), r.name->hide(), r.value->hide(), r.text->hide();
            continue;
        }
        TELEMETRY_ShortName(r.label, r.n);
        r.name->label(r.label);
        r.send->show(), r.name->show(), r.value->show(), r.text->show();
    }
}

void build(void)
{
    // The two extra rows are the headings and the status line: 15 rows give 22 * 17 + 8 = 382
    // pixels. Widgets made from here to end() become children of this window.
    window = new Fl_Window(WIDTH, ROW_H * (ROWS + 2) + 8, TPANEL_TITLE);
    const struct { int x, w; const char *text; } heads[] = {
        {2, 100, "Send"}, {104, 100, "Value"}, {208, 150, "Shown as"}};
    for (const auto &h : heads) {
        Fl_Box *b = new Fl_Box(h.x, 4, h.w, ROW_H, h.text);
        b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    }
    for (int i = 0; i < ROWS; i++) {
        Row &r = rows[i];
        int y = 4 + ROW_H * (i + 1);
        r.send = new Fl_Check_Button(8, y, 20, ROW_H - 2);
        r.send->callback(send_cb, &r);
        r.name = new Fl_Box(30, y, 72, ROW_H - 2);
        r.name->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
        r.value = new Fl_Input(104, y, 100, ROW_H - 2);
        // Enter calls back even when the text is unchanged, so the same value can be entered
        // again.
        r.value->when(FL_WHEN_ENTER_KEY_ALWAYS);
        r.value->callback(enter_cb, &r);
        r.text = new Fl_Output(208, y, WIDTH - 212, ROW_H - 2);
        r.text->clear_visible_focus();
    }
    status = new Fl_Box(4, 4 + ROW_H * (ROWS + 1), WIDTH - 8, ROW_H, "Enter sets a value");
    status->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    window->end();
    layout_rows();
}

// Beside the transmitter's window, the first time.
void place(void)
{
    for (Fl_Window *w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if (w != window) {
            window->position(w->x() + w->w() + 12, w->y());
            return;
        }
    }
}

// The window is built on first opening and only hidden later, so its ticks and its place survive
// closing. The setting is written on opening and on closing.
void show(bool open)
{
    if (open) {
        if (!window) {
            build();
            place();
        }
        window->show();
    } else if (window) {
        window->hide();
    }
    SETTINGS_SetInt("telemetry", "panel", open ? 1 : 0);
}
}  // namespace

// Only notes the wish; TPANEL_Start opens the window.
void TPANEL_OpenAtStart(void) { asked = true; }

void TPANEL_Start(void)
{
    if (asked || SETTINGS_GetInt("telemetry", "panel", 0))
        show(true);
}

// Asks the window itself whether it is shown, so a panel closed by its own button opens again at
// the next toggle.
void TPANEL_Toggle(void) { show(!(window && window->shown())); }

void TPANEL_Refresh(void)
{
    // While the panel is hidden nothing is sent either, ticked or not.
    if (!window || !window->shown())
        return;
    // Must come before the loop, which relies on n fitting the current layout.
    layout_rows();
    u32 now = CLOCK_getms();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100 it
    // is 512, so a send is due.
    bool send = now - last_send >= TPANEL_SEND_MS;
    if (send)
        last_send = now;
    for (Row &r : rows) {
        if (!r.n)
            continue;
        // Sent before the value is read back below, so this pass already shows it.
        if (send && r.send->value())
            SCRIPT_SetTelemetry(r.n, r.sent);
        char buf[32] = "";
        // The field being edited is left alone, or a refresh would overwrite the typing.
        if (Fl::focus() != r.value) {
            snprintf(buf, sizeof(buf), "%ld",
                     r.n == TELEM_GPS_TIME ? (long)(u32)TELEMETRY_GetValue(r.n)
                                           : (long)TELEMETRY_GetValue(r.n));
            if (buf != std::string(r.value->value()))
                r.value->value(buf);
        }
        buf[0] = 0;
        TELEMETRY_GetValueStr(buf, r.n);
        if (buf != std::string(r.text->value()))
            r.text->value(buf);
        // a sounding alarm on the value, as the main page shows it inverted
        Fl_Color bg = TELEMETRY_HasAlarm(r.n) ? FL_RED : FL_BACKGROUND2_COLOR;
        // color() does not redraw by itself, and comparing first avoids a redraw on every refresh.
        if (r.text->color() != bg) {
            r.text->color(bg);
            r.text->redraw();
        }
    }
}
