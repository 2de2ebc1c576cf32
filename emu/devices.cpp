// Devices the emulator has no real counterpart for: start-up hooks, backlight, contrast,
// battery voltage, flash, USB and PPM input.
#include "core/console.h"
#include "core/hardware.h"
#include "emu/devices.h"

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

void USB_Enable(unsigned type, unsigned enable)
{
    (void)type;
    (void)enable;
}
void USB_Disable(void) {}
void HID_Write(s8 *data, u8 length)
{
    (void)data;
    (void)length;
}
void PPMin_Start(void) {}
void PPMin_Stop(void) {}
