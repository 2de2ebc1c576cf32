// Window back end: the FLTK window with the LCD box and the value fields, PortAudio sound
// and the real-time clock.
#include "core/console.h"
#include "core/hardware.h"
#include "core/model.h"
#include "core/version.h"
#include "emu/emu.h"
#include "emu/host.h"
#include "emu/rt_clock.h"
#include "emu/sound.h"
#include "emu/stick_panel.h"
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <portaudio.h>
#include <stdio.h>
#include <string.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

class image_box : public Fl_Box {
public:
    image_box(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
    // Only the part inside the clip: a refresh repaints what the firmware drew, not the
    // whole picture once per sink window.
    void draw() override
    {
        int X, Y, W, H;
        fl_clip_box(x(), y(), LOGICAL_LCD_WIDTH, LOGICAL_LCD_HEIGHT, X, Y, W, H);
        if (W <= 0 || H <= 0)
            return;
        const u8 *from = gui.pixels + ((Y - y()) * LOGICAL_LCD_WIDTH + (X - x())) * 3;
        fl_draw_image(from, X, Y, W, H, 3, LOGICAL_LCD_WIDTH * 3);
    }
};

class mywin : public Fl_Window {
public:
    mywin(int w, int h) : Fl_Window(w, h) {}
    int handle(int event) override
    {
        const char *text = Fl::event_text();
        int ch = text ? (u8)text[0] : 0;
        switch (event) {
        case FL_KEYDOWN:
            if (Fl::event_key() == FL_F + 2) {
                PANEL_Toggle();
                return 1;
            }
            redraw();
            EMU_KeyDown(ch, Fl::event_key(), Fl::event_shift() ? 1 : 0);
            return 1;
        case FL_KEYUP:
            EMU_KeyUp(ch, Fl::event_key(), Fl::event_shift() ? 1 : 0);
            return 1;
        case FL_FOCUS:
        case FL_UNFOCUS:
            return 1;
        case FL_PUSH:
            take_focus();  // a click gives the keyboard back to the transmitter
            return 1;
        case FL_DRAG:
        case FL_RELEASE:
            return 1;
        default:
            return Fl_Window::handle(event);
        }
    }
};

mywin *main_window;
image_box *image;
int image_ypos;
char field_text[24][16];
char field_label[24][16];

// "Kestrix - NAME" once a model is loaded, so several windows can be told apart.
void update_title(void)
{
    static char shown[sizeof(Model.name) + 1] = "\x01";  // nothing shown yet
    if (!main_window || strncmp(shown, Model.name, sizeof(Model.name)) == 0)
        return;
    snprintf(shown, sizeof(shown), "%s", Model.name);
    char title[sizeof(Model.name) + 16];
    if (shown[0])
        snprintf(title, sizeof(title), "%s - %s", KESTRIX_NAME, shown);
    else
        snprintf(title, sizeof(title), "%s", KESTRIX_NAME);
    main_window->copy_label(title);
}

void update_channels(void *)
{
    update_title();
    if (!gui.output[0])
        return;
    for (int i = 0; i < 24; i++) {
        s16 v = i < 12 ? CHAN_ReadInput(i + 1) : Channels[i - 12];
        char buf[16];
        snprintf(buf, sizeof(buf), "%6.2f%%", v * 100.0 / 10000.0);
        if (strcmp(buf, field_text[i]) != 0) {
            strcpy(field_text[i], buf);
            gui.output[i]->value(buf);
        }
    }
}

const WindowHooks *hooks;

void close_cb(Fl_Widget *, void *)
{
    if (hooks && hooks->close)
        hooks->close();
    HOST_Exit(0);
}

void window_open(void)
{
    Fl::visual(FL_RGB);
    main_window = new mywin(LOGICAL_LCD_WIDTH + 320, 218);
    image_ypos = (218 - LOGICAL_LCD_HEIGHT) / 2;
    image = new image_box(0, image_ypos, LOGICAL_LCD_WIDTH, LOGICAL_LCD_HEIGHT);
    memset(&gui, 0, sizeof(gui));
    for (int i = 0; i < 12; i++) {
        if (hooks && hooks->input_label)
            hooks->input_label(field_label[i], i);
        int x = i < 6 ? 346 : 486;
        int y = i < 6 ? 5 + 20 * i : 20 * i - 115;
        gui.output[i] = new Fl_Output(x, y, 60, 15, field_label[i]);
        gui.output[i]->textsize(10);
        gui.output[i]->set_output();  // never takes the keyboard from the window
    }
    for (int r = 0; r < 4; r++) {
        // As wide as the input fields: "-150.00%" is cut in 50 pixels at text size 10.
        const int xs[3] = {300, 404, 510};
        for (int c = 0; c < 3; c++) {
            int ch = r + 4 * c;  // 0-based
            snprintf(field_label[12 + ch], 16, "Ch%d", ch + 1);
            gui.output[12 + ch] = new Fl_Output(xs[c], 133 + 20 * r, 60, 15, field_label[12 + ch]);
            gui.output[12 + ch]->textsize(10);
            gui.output[12 + ch]->set_output();
        }
    }
    main_window->end();
    main_window->show();
    main_window->take_focus();
    main_window->callback(close_cb);
    Fl::add_check(update_channels);
    PANEL_Start(main_window);
    Fl::wait();
    gui.reset_sticks = 1;
}

void window_events(void) { Fl::check(); }
void window_flush(void) { Fl::flush(); }
void window_redraw(void)
{
    if (!image || !gui.dirty)
        return;
    image->damage(FL_DAMAGE_USER1, image->x() + 2 * gui.dirty_x0, image->y() + 2 * gui.dirty_y0,
                  2 * (gui.dirty_x1 - gui.dirty_x0 + 1), 2 * (gui.dirty_y1 - gui.dirty_y0 + 1));
    gui.dirty = 0;
}

void clock_start(void)
{
    if (!RTCLOCK_Start()) {
        printf("Couldn't start timer\n");
        HOST_Exit(1);
    }
}

// Bounds a sleep that nothing wakes (the timer of the toolkit's own widgets, a loop that
// waits on something else than the tick or a key).
#define IDLE_SLEEP_MS 10

// Between two passes of a wait loop the main thread sleeps until a tick leaves a priority
// flag set or the display has something for the window; the ticks run meanwhile without
// waking it. What was drawn is shown before it sleeps.
void rt_idle(void)
{
    if (!fl_display) {
        RTCLOCK_Sleep(-1, IDLE_SLEEP_MS);
        return;
    }
    Fl::flush();
    if (QLength(fl_display) || RTCLOCK_Sleep(ConnectionNumber(fl_display), IDLE_SLEEP_MS))
        Fl::check();
}

PaStreamParameters out_params;
PaStream *stream;

int pa_callback(const void *, void *output, unsigned long frames,
                const PaStreamCallbackTimeInfo *, PaStreamCallbackFlags, void *)
{
    return SOUND_Fill((float *)output, frames) ? paComplete : paContinue;
}

// The audio libraries print their probing of every possible device on stderr; keep that
// out of the user's console (our own messages say what matters).
int quiet_pa_initialize(void)
{
    fflush(stderr);
    int saved = dup(2);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        dup2(devnull, 2);
        close(devnull);
    }
    int err = Pa_Initialize();
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    return err;
}

int pa_init(void)
{
    if (quiet_pa_initialize() != paNoError) {
        CONSOLE_Printf("Sound initialization failed.  Disabling sound\n");
        Pa_Terminate();
        return 0;
    }
    out_params.device = Pa_GetDefaultOutputDevice();
    if (out_params.device == paNoDevice) {
        CONSOLE_Printf("No sound: no audio output device was found; running without sound.\n");
        Pa_Terminate();
        return 0;
    }
    out_params.channelCount = 2;
    out_params.sampleFormat = paFloat32;
    out_params.suggestedLatency = Pa_GetDeviceInfo(out_params.device)->defaultLowOutputLatency;
    out_params.hostApiSpecificStreamInfo = NULL;
    return 1;
}

int pa_start(void)
{
    if (Pa_OpenStream(&stream, NULL, &out_params, SOUND_RATE, 64, paClipOff, pa_callback,
                      NULL) != paNoError ||
        Pa_StartStream(stream) != paNoError) {
        stream = NULL;
        Pa_Terminate();
        return 0;
    }
    return 1;
}

void pa_stop(void)
{
    // Abort waits for the callback to finish, so the caller may then change the tone.
    if (stream) {
        Pa_AbortStream(stream);
        Pa_CloseStream(stream);
        stream = NULL;
    }
}

}  // namespace

void EMU_SetWindowHooks(const struct WindowHooks *h) { hooks = h; }

const struct HostOps HOST_Window = {
    "window", clock_start, RTCLOCK_NowMs, rt_idle, window_open, window_events,
    window_flush, window_redraw, pa_init, pa_start, pa_stop,
};
