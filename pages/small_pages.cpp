// Welcome, About and USB pages.
#include "pages/pages.h"
#include "config/display.h"
#include "config/tx.h"
#include "core/clock.h"
#include "core/hardware.h"
#include "core/model.h"
#include "core/version.h"
#include "pages/usb.h"
#include "screen/bmp.h"
#include <stdio.h>

// Runs three small pages. The welcome page moves on to the main page at a button event or when its
// time is up, the About page waits for Exit, and the USB page adds an Enter handler of its own
// that holds the program while the drive is on.
#define SPLASH_MAX_W 126
#define SPLASH_MAX_H 48

static u32 time;  // ms at which the welcome page ends; 0 until it is shown

u8 PAGE_SplashAction(u32 buttons, u8 flags, void *data)
{
    (void)buttons;
    (void)flags;
    (void)data;
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    return 1;
}

void PAGE_SplashInit(int page)
{
    (void)page;
    // This page change runs inside the splash page's own init, so the return is needed to keep
    // splash objects off the main page.
    if (Transmitter.splash_delay == 0) {
        PAGE_ChangeByID(PAGEID_MAIN, 0);
        return;
    }
    struct splash_obj *gui = &gui_objs.u.splash;
    u16 w, h;
    // A missing or larger image is left out and the version text stands alone. At the full height
    // of 48 the image starts at (52 - 48) / 2 = 2 and ends above the text at 51.
    if (LCD_ImageDimensions(SPLASH_FILE, &w, &h) && w <= SPLASH_MAX_W && h <= SPLASH_MAX_H)
        GUI_CreateImage(&gui->image, (LCD_WIDTH - w) / 2, (52 - h) / 2, w, h, SPLASH_FILE);
    GUI_CreateLabelBox(&gui->version, 0, 51, LCD_WIDTH, 12, &Display.styles[STYLE_MICRO],
                       NULL, NULL, KestrixVersion);
}

void PAGE_SplashEvent(void)
{
    if (GUI_IsModal())
        return;
    u32 now = CLOCK_getms();
    // The first event starts the clock; a delay of 35 gives 3500 ms. The signed difference below
    // stays right when the millisecond counter wraps: now 5 and time 0xFFFFFFF0 give 21.
    if (time == 0)
        time = now + Transmitter.splash_delay * 100u;
    else if ((s32)(now - time) > 0)
        PAGE_ChangeByID(PAGEID_MAIN, 0);
}

void SPLASH_Reset(void) { time = 0; }

u8 PAGE_AboutAction(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if ((flags & (BUTTON_PRESS | BUTTON_LONGPRESS)) && (buttons & CHAN_ButtonMask(BUT_EXIT)))
        PAGE_ChangeByID(PAGEID_MENU, -1);
    return 1;
}

void PAGE_AboutInit(int page)
{
    (void)page;
    struct about_obj *gui = &gui_objs.u.about;
    const struct LabelDesc *def = &Display.styles[STYLE_DEFAULT];
    GUI_CreateLabelBox(&gui->home, 0, 15, LCD_WIDTH, 12, def, NULL, NULL, KESTRIX_HOME);
    GUI_CreateLabelBox(&gui->fw, 0, 30, LCD_WIDTH, 12, def, NULL, NULL,
                       KESTRIX_NAME " FW version:");
    GUI_CreateLabelBox(&gui->version, 0, 45, LCD_WIDTH, 12, &Display.styles[STYLE_MICRO],
                       NULL, NULL, KestrixVersion);
}

// USB page: Enter switches the emulated drive on and waits for Enter again.
static struct ButtonAction usb_enter_action;
static char usb_text[40];

u8 PAGE_USBAction(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (buttons & CHAN_ButtonMask(BUT_EXIT)) {
        PAGE_ChangeByID(PAGEID_MENU, 0);
        return 1;
    }
    return 0;
}

static void draw_usb_page(int on)
{
    struct usb_obj *gui = &gui_objs.u.usb;
    PAGE_RemoveAllObjects();
    PAGE_ShowHeader("USB");
    // The word names what Enter will do next, so it is the opposite of the present state.
    snprintf(usb_text, sizeof(usb_text), "%s %s", "Press ENT to turn \nUSB drive",
             on ? "Off" : "On");
    GUI_CreateLabelBox(&gui->text, 0, 15, LCD_WIDTH, 40, &Display.styles[STYLE_DEFAULT],
                       NULL, NULL, usb_text);
}

static u8 usb_enter_cb(u32 buttons, u8 flags, void *data)
{
    (void)buttons;
    (void)data;
    if (!(flags & BUTTON_RELEASE))
        return 1;
    draw_usb_page(1);
    // The new text must be drawn now, because this handler does not return until the wait is over.
    GUI_RefreshScreen();
    USB_Enable(0, 1);
    USB_WaitEnterCycle();
    USB_Disable();
    draw_usb_page(0);
    return 1;
}

void PAGE_USBInit(int page)
{
    (void)page;
    draw_usb_page(0);
    BUTTON_RegisterCallback(&usb_enter_action, CHAN_ButtonMask(BUT_ENTER),
                            BUTTON_PRESS | BUTTON_RELEASE, usb_enter_cb, NULL);
}

// Without this, Enter would still switch the drive on from other pages.
void PAGE_USBExit(void) { BUTTON_UnregisterCallback(&usb_enter_action); }
