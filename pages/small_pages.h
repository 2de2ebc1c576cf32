// The welcome (splash) page, the About page and the USB page.
#pragma once
#include "core/common.h"
#include "gui/gui.h"

#define SPLASH_FILE "media/splash.bmp"

struct splash_obj {
    struct guiImage image;
    struct guiLabel version;
};

struct about_obj {
    struct guiLabel home;
    struct guiLabel fw;
    struct guiLabel version;
};

struct usb_obj {
    struct guiLabel text;
};

void PAGE_SplashInit(int page);
void PAGE_SplashEvent(void);
u8 PAGE_SplashAction(u32 buttons, u8 flags, void *data);
void PAGE_AboutInit(int page);
u8 PAGE_AboutAction(u32 buttons, u8 flags, void *data);
void PAGE_USBInit(int page);
u8 PAGE_USBAction(u32 buttons, u8 flags, void *data);
void PAGE_USBExit(void);

// Tests: the splash page may run again.
void SPLASH_Reset(void);
