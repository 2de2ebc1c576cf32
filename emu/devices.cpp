// Devices the emulator has no real counterpart for: start-up hooks, backlight, contrast,
// battery voltage, flash, USB and PPM input.
#include "core/console.h"
#include "core/hardware.h"
#include "emu/devices.h"
#include "emu/usb_joystick.h"

static u16 battery_mv = 5100;

void PWR_Init(void) {}
void UART_Initialize(void) {}
void Initialize_ButtonMatrix(void) {}
void SPIFlash_Init(void) {}
void CHAN_Init(void) {}
void SPITouch_Init(void) {}
void BACKLIGHT_Init(void) {}
void PPMin_TIM_Init(void) {}
void SPI_FlashBlockWriteEnable(u8 enable) { (void)enable; }
void TOUCH_Handler(void) {}

u16 PWR_ReadVoltage(void) { return battery_mv; }
void EMU_SetBatteryVoltage(u16 mv) { battery_mv = mv; }

void BACKLIGHT_Brightness(u8 level) { CONSOLE_Printf("Brightness: %d\n", level); }
void LCD_Contrast(u8 level) { CONSOLE_Printf("Contrast: %d\n", level); }

volatile u8 usb_xfer_complete = 1;
static int usb_state = -1;  // -1 off, else the type given to USB_Enable

// The joystick (type 1) plugs its device in; anything else, or off, plugs it out.
void USB_Enable(unsigned type, unsigned enable)
{
    usb_state = enable ? (int)type : -1;
    if (usb_state == 1)
        USBJOY_Plug();
    else
        USBJOY_Unplug();
}
void USB_Disable(void) { USB_Enable(0, 0); }
int EMU_UsbState(void) { return usb_state; }

// Called from the tick: the report goes out, and the host takes it at once.
void HID_Write(s8 *data, u8 length)
{
    USBJOY_Report(data, length);
    usb_xfer_complete = 1;
}
int HID_DeviceAttached(void) { return USBJOY_DeviceOpen(); }
void PPMin_Start(void) {}
void PPMin_Stop(void) {}
