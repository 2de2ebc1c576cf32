// The panel's widgets draw the inputs as the firmware reads them, so a stick moved by the
// keyboard or a game controller shows there too.
#include "emu/stick_panel.h"
#include "core/hardware.h"
#include "core/model.h"
#include "emu/emu.h"
#include "emu/joystick.h"
#include "emu/settings.h"
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Light_Button.H>
#include <FL/fl_draw.H>

namespace {
// Shows a window of two draggable sticks, push buttons and switches that act on the emulated
// inputs. Mouse events go out through EMU_SetStick, EMU_StepSwitch and gui.panel_buttons, and the
// sticks and switches are drawn from values read back, not from the mouse. poll() drives this: it
// re-arms itself, polls the controllers and refreshes the widgets while the panel is shown.
// PANEL_Start must run first to start that timer; the window itself is built on its first showing
// and afterwards only hidden. Whether it is open and whether sticks spring back are kept in the
// settings.
const int TRAVEL = 161;  // pixels: 160 steps of 125 = the whole travel
const int UNITS_PER_PIXEL = 125;
const int DOT = 6;       // radius of the stick's dot; the pad has this margin around the travel
const int PAD = TRAVEL + 2 * DOT;

bool open_at_start;
Fl_Window *main_win;
Fl_Double_Window *panel;

// A drag goes on after the pointer leaves the pad, so the computed position can lie far outside
// the travel.
s32 clamp(s32 v) { return v < -10000 ? -10000 : v > 10000 ? 10000 : v; }

bool spring_back(void) { return SETTINGS_GetInt("window", "spring", 1) != 0; }

// Keys typed while the panel has the pointer work as in the main window.
int forward_key(int event)
{
    const char *text = Fl::event_text();
    int ch = text ? (unsigned char)text[0] : 0;
    if (event == FL_KEYDOWN && Fl::event_key() == FL_F + 2) {
        PANEL_Toggle();
        return 1;
    }
    if (event == FL_KEYDOWN)
        EMU_KeyDown(ch, Fl::event_key(), Fl::event_shift() ? 1 : 0);
    else
        EMU_KeyUp(ch, Fl::event_key(), Fl::event_shift() ? 1 : 0);
    return 1;
}

class gimbal_pad : public Fl_Widget {
public:
    gimbal_pad(int x, int y, int input_h, int input_v, const char *label)
        : Fl_Widget(x, y, PAD, PAD, label), in_h(input_h), in_v(input_v)
    {
        align(FL_ALIGN_BOTTOM);
        labelsize(10);
    }
    // Repaints when an input moved since the last drawing.
    void refresh()
    {
        if (CHAN_ReadInput(in_h) != shown_h || CHAN_ReadInput(in_v) != shown_v)
            redraw();
    }

private:
    int in_h, in_v;
    // What the last draw() showed; refresh() compares the inputs with these, so an unmoved stick
    // costs no repaint.
    s32 shown_h = 1, shown_v = 1;
    int from_x = 0, from_y = 0;
    s32 start_h = 0, start_v = 0;

    void draw() override
    {
        shown_h = CHAN_ReadInput(in_h);
        shown_v = CHAN_ReadInput(in_v);
        fl_rectf(x(), y(), w(), h(), FL_WHITE);
        fl_color(FL_DARK3);
        int x0 = x() + DOT, y0 = y() + DOT, mid = TRAVEL / 2;
        fl_rect(x0, y0, TRAVEL, TRAVEL);
        fl_line(x0 + mid, y0, x0 + mid, y0 + TRAVEL - 1);
        fl_line(x0, y0 + mid, x0 + TRAVEL - 1, y0 + mid);
        // Maps -10000..10000 to pixels 0..160: an input of 5000 lands at 120 across. The vertical
        // is reversed because screen y grows downwards, so 5000 lands at 40 from the top.
        int px = x0 + (shown_h + 10000) / UNITS_PER_PIXEL;
        int py = y0 + (10000 - shown_v) / UNITS_PER_PIXEL;
        fl_color(FL_RED);
        fl_pie(px - DOT, py - DOT, 2 * DOT + 1, 2 * DOT + 1, 0, 360);
        fl_color(FL_BLACK);
        fl_arc(px - DOT, py - DOT, 2 * DOT + 1, 2 * DOT + 1, 0, 360);
        draw_label();
    }

    int handle(int event) override
    {
        switch (event) {
        case FL_PUSH:
            // The drag is measured from here, so the stick does not jump to the pointer when
            // pressed. Returning 1 makes FLTK send this widget the drag and release that follow.
            from_x = Fl::event_x();
            from_y = Fl::event_y();
            start_h = CHAN_ReadInput(in_h);
            start_v = CHAN_ReadInput(in_v);
            return 1;
        case FL_DRAG:
            // 40 pixels to the right of the press add 5000; 40 pixels up add 5000 to the vertical
            // input, hence the minus below.
            EMU_SetStick(in_h, clamp(start_h + (Fl::event_x() - from_x) * UNITS_PER_PIXEL));
            EMU_SetStick(in_v, clamp(start_v - (Fl::event_y() - from_y) * UNITS_PER_PIXEL));
            refresh();
            return 1;
        case FL_RELEASE:
            // The setting is read at each release, so the check button takes effect at once. The
            // throttle input stays where it was left.
            if (spring_back()) {
                const int inputs[2] = {in_h, in_v};
                for (int in : inputs)
                    if (in != EMU_ThrottleInput())
                        EMU_SetStick(in, 0);
            }
            refresh();
            return 1;
        default: return Fl_Widget::handle(event);
        }
    }
};

// Held while the mouse button is down on it.
class hold_button : public Fl_Button {
public:
    hold_button(int x, int y, int w, int h, const char *label, int button)
        : Fl_Button(x, y, w, h, label), mask(CHAN_ButtonMask(button))
    {
        labelsize(11);
        clear_visible_focus();
    }

private:
    u32 mask;
    int handle(int event) override
    {
        // Changes only this button's bits, so other bits in gui.panel_buttons stay. The base class
        // still gets the event and draws the pressed look.
        if (event == FL_PUSH)
            gui.panel_buttons |= mask;
        else if (event == FL_RELEASE)
            gui.panel_buttons &= ~mask;
        return Fl_Button::handle(event);
    }
};

// Lit in position 1; a click moves the switch as its key does.
class switch_button : public Fl_Light_Button {
public:
    switch_button(int x, int y, int sw) : Fl_Light_Button(x, y, 100, 22, EMU_SwitchName(sw)), index(sw)
    {
        labelsize(11);
        clear_visible_focus();
    }
    void refresh()
    {
        if (value() != EMU_SwitchPosition(index))
            value(EMU_SwitchPosition(index));
    }

private:
    int index;
    int handle(int event) override
    {
        // Push and release are kept from the base class, which would toggle the light by itself;
        // the light is set from the switch's position after the step.
        if (event == FL_PUSH) {
            EMU_StepSwitch(index);
            refresh();
            return 1;
        }
        if (event == FL_RELEASE)
            return 1;
        return Fl_Light_Button::handle(event);
    }
};

class panel_window : public Fl_Double_Window {
public:
    panel_window(int w, int h, const char *title) : Fl_Double_Window(w, h, title) {}
    int handle(int event) override
    {
        if (event == FL_KEYDOWN || event == FL_KEYUP)
            return forward_key(event);
        // Accepts the focus for the window itself, since its buttons give up theirs; key events
        // then arrive here.
        if (event == FL_FOCUS || event == FL_UNFOCUS)
            return 1;
        return Fl_Double_Window::handle(event);
    }
};

gimbal_pad *pads[2];
switch_button *switches[4];

void spring_changed(Fl_Widget *w, void *)
{
    SETTINGS_SetInt("window", "spring", ((Fl_Check_Button *)w)->value() ? 1 : 0);
}

// Closing by the window frame goes through the toggle, so the panel is also remembered as closed.
void closed(Fl_Widget *, void *) { PANEL_Toggle(); }

// Positions in the panel, all 22 high. Each row of four trim buttons spans its pad: 4 to 136 + 41
// = 177, the same as 4 + PAD.
const struct { int x, y, w; const char *label; int button; } buttons[] = {
    {253, 70, 70, "Up", BUT_UP},      {183, 96, 70, "Left", BUT_LEFT},
    {253, 96, 70, "Enter", BUT_ENTER}, {323, 96, 70, "Right", BUT_RIGHT},
    {253, 122, 70, "Down", BUT_DOWN},  {323, 122, 70, "Exit", BUT_EXIT},
    {4, 194, 41, "LH-", BUT_TRIM_LH_NEG},   {48, 194, 41, "LH+", BUT_TRIM_LH_POS},
    {92, 194, 41, "LV-", BUT_TRIM_LV_NEG},  {136, 194, 41, "LV+", BUT_TRIM_LV_POS},
    {399, 194, 41, "RH-", BUT_TRIM_RH_NEG}, {443, 194, 41, "RH+", BUT_TRIM_RH_POS},
    {487, 194, 41, "RV-", BUT_TRIM_RV_NEG}, {531, 194, 41, "RV+", BUT_TRIM_RV_POS},
};

void build(void)
{
    // FLTK adds each new widget to the current group, so everything created up to end() joins the
    // panel. The caller's group is put back at the end.
    Fl_Group *current = Fl_Group::current();
    Fl_Group::current(NULL);
    panel = new panel_window(576, 222, "Kestrix sticks");
    pads[0] = new gimbal_pad(4, 4, 4, 2, "LEFT_H / LEFT_V");
    pads[1] = new gimbal_pad(399, 4, 1, 3, "RIGHT_H / RIGHT_V");
    const int sw_order[4] = {3, 1, 2, 0};  // HOLD, FMODE, AIL DR, ELE DR
    // Fills two columns (x 183 and 293) row by row (y 10 and 36).
    for (int i = 0; i < 4; i++)
        switches[i] = new switch_button(183 + 110 * (i % 2), 10 + 26 * (i / 2), sw_order[i]);
    for (const auto &b : buttons)
        new hold_button(b.x, b.y, b.w, 22, b.label, b.button);
    Fl_Check_Button *spring = new Fl_Check_Button(183, 156, 210, 22, "Sticks spring back");
    spring->labelsize(11);
    spring->clear_visible_focus();
    spring->value(spring_back());
    spring->callback(spring_changed);
    panel->end();
    panel->callback(closed);
    Fl_Group::current(current);
}

void show(void)
{
    if (!panel)
        build();
    // Applied at every showing, so a panel the user has moved returns to its place below the main
    // window.
    if (main_win)
        panel->position(main_win->x(), main_win->y() + main_win->h() + 30);
    panel->show();
}

// The game controllers and the panel, 100 times a second.
void poll(void *)
{
    // Runs with the panel hidden too, as the controllers work without it.
    JOY_Poll();
    if (panel && panel->shown()) {
        for (gimbal_pad *p : pads)
            p->refresh();
        for (switch_button *s : switches)
            s->refresh();
    }
    // An FLTK timeout fires once, so it is armed again here; repeat_timeout counts from the
    // previous expiry, which keeps the work above from stretching the period.
    Fl::repeat_timeout(JOY_POLL_MS / 1000.0, poll);
}
}  // namespace

// Only sets a flag that PANEL_Start reads, so it has to be called before it.
void PANEL_OpenAtStart(void) { open_at_start = true; }

void PANEL_Start(Fl_Window *main_window)
{
    main_win = main_window;
    Fl::add_timeout(JOY_POLL_MS / 1000.0, poll);
    if (open_at_start || SETTINGS_GetInt("window", "panel", 0)) {
        show();
        SETTINGS_SetInt("window", "panel", 1);
    }
}

void PANEL_Toggle(void)
{
    // The panel may not be built yet, which counts as closed.
    bool open = !(panel && panel->shown());
    if (open)
        show();
    else
        panel->hide();
    SETTINGS_SetInt("window", "panel", open ? 1 : 0);
}
