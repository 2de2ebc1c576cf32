// The hardware function names the firmware calls. They are implemented once in emu/ (the
// emulated hardware), over whichever host back end (window or headless) is running. This
// header is the firmware's only way down: no firmware file includes an emu/ or host/
// header (the build checks), and the program in host/ sits on top of the firmware.
#pragma once
#include "core/common.h"
#include <stdio.h>

// Start-up hooks with no effect on the emulator.
void PWR_Init(void);
void UART_Initialize(void);
void Initialize_ButtonMatrix(void);
void SPIFlash_Init(void);
void CHAN_Init(void);
void SPITouch_Init(void);
void BACKLIGHT_Init(void);
void PPMin_TIM_Init(void);
void SPI_FlashBlockWriteEnable(u8 enable);
void TOUCH_Handler(void);

// LCD pixel sink: 128 x 64, colour 0 = background, anything else = dark.
#define LCD_WIDTH 128
#define LCD_HEIGHT 64
void LCD_Init(void);
void LCD_Clear(unsigned colour);
void LCD_DrawStart(u16 x0, u16 y0, u16 x1, u16 y1, int dir);  // dir 0 down, 1 up
void LCD_DrawPixel(unsigned colour);
void LCD_DrawPixels(unsigned colour, u32 count);  // as count LCD_DrawPixel calls, by rows
void LCD_DrawPixelXY(u16 x, u16 y, unsigned colour);
void LCD_DrawStop(void);
void LCD_Contrast(u8 level);
void BACKLIGHT_Brightness(u8 level);

// Inputs 1..12 (4 physical sticks, 8 switch positions), -10000..10000.
s16 CHAN_ReadInput(int input);
s32 CHAN_ReadRawInput(int input);
u32 ScanButtons(void);  // bit n-1 for button n
int PWR_CheckPowerSwitch(void);  // 1 once the power switch was operated
void PWR_Shutdown(void) __attribute__((noreturn));
u16 PWR_ReadVoltage(void);  // mV
// Sticks centred, the throttle stick of Transmitter.mode at its low end.
void set_stick_positions(void);
// Does that once after the window opened (the stick mode is known by the first main-loop
// pass); called on every pass.
void CHAN_ApplyStickReset(void);

// Beeper.
void SOUND_Init(void);
void SOUND_SetFrequency(u16 frequency, u8 volume);  // Hz, percent
void SOUND_Start(u16 duration, u16 (*next_note)(void));  // ms
void SOUND_StartWithoutVibrating(u16 duration, u16 (*next_note)(void));
void SOUND_Stop(void);

// USB and PPM input: no effect on the emulator, except that HID_Write prints the report
// ("USB HID:" and " %d" per byte), or hands it to the virtual joystick, and completes at once.
void USB_Enable(unsigned type, unsigned enable);  // type 0 file system, 1 joystick
void USB_Disable(void);
void HID_Write(s8 *data, u8 length);
// 1 while a joystick device reads the reports (not the console): they then go out at the
// transmitter's own rate instead of the slow one that keeps the console trace readable.
int HID_DeviceAttached(void);
extern volatile u8 usb_xfer_complete;  // 1 once the host has taken the last HID report
void PPMin_Start(void);
void PPMin_Stop(void);

// File system below filesystem/devo10 of the start directory.
int FS_Mount(void);
int FS_OpenDir(const char *path);
int FS_ReadDir(char *name);  // name: at least 13 bytes
void FS_CloseDir(void);
// Opens a data file for reading ("rb"). Only a regular file of at most FS_MAX_FILE_BYTES
// is opened, and opening never waits (a FIFO or a device is refused). NULL when the file
// is missing, or when it exists and cannot be read: then the console names it (once) and
// FS_MayReplace tells the savers to leave it alone for the rest of the run.
#define FS_MAX_FILE_BYTES (1024 * 1024)
FILE *FS_OpenRead(const char *path);
// Creates a new, empty temporary file for replacing path, in its folder: a fresh name
// "<path>.<pid>-<n>.tmp" into tmp, opened exclusively, so whatever lies at a name already
// (a file left by a crash, a link) is never opened. The descriptor, or -1 with errno set.
int FS_CreateTemporary(const char *path, char *tmp, size_t size);
// Removes what earlier runs left of such temporary files of path (killed mid-save); the
// data folder's lock keeps other programs from writing one at the same time.
void FS_RemoveTemporaries(const char *path);
int FS_Exists(const char *path);      // there is an entry of that name (of any kind)
// 0, with a console line, for a file FS_OpenRead found but could not read in this run.
int FS_MayReplace(const char *path);
void FS_ForgetUnreadable(void);       // a new run (tests)

// Called in every wait loop of the firmware: the stand-in for waiting for an interrupt.
void HOST_Idle(void);
