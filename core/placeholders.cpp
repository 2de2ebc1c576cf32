// Least behaviour that lets start-up and the main loop run until the real modules exist.
#include "core/placeholders.h"
#include "core/model.h"
#include "core/console.h"
#include <stdio.h>
#include <string.h>

// configuration storage
void CONFIG_LoadTx(void)
{
    memset(&Transmitter, 0, sizeof(Transmitter));
    Transmitter.current_model = 1;
    Transmitter.brightness = 5;
    Transmitter.contrast = 5;
    Transmitter.mode = MODE_2;
    Transmitter.batt_alarm = 4100;
    Transmitter.batt_critical = 3900;
    Transmitter.batt_warning_interval = 30;
    Transmitter.splash_delay = 35;
    Transmitter.volume = 10;
}
int CONFIG_SaveTxIfNeeded(void) { return 0; }
u8 CONFIG_ReadModel(u8 model_num)
{
    clear_model(1);
    snprintf(Model.name, sizeof(Model.name), "Model%d", model_num);
    return 1;
}
u8 CONFIG_GetCurrentModel(void) { return Transmitter.current_model; }
u8 CONFIG_SaveModelIfNeeded(void) { return 0; }

// display theme, fonts, images
void CONFIG_ReadDisplay(void) {}
u8 CONFIG_DefaultFont(void) { return 0; }
u16 CONFIG_DefaultFontColor(void) { return 0; }
u8 LCD_SetFont(unsigned int id) { (void)id; return 0; }
void LCD_SetFontColor(u16 colour) { (void)colour; }
void LCD_DrawUSBLogo(int lcd_width, int lcd_height)
{
    (void)lcd_width;
    (void)lcd_height;
    CONSOLE_Printf("USB drive shown\n");
}

// mixer engine
void MIXER_Init(void)
{
    memset(raw, 0, sizeof(raw));
    memset(Channels, 0, sizeof(Channels));
}
void MIXER_CalcChannels(void) {}
const char *INPUT_SourceName(char *buf, unsigned src)
{
    static const char *const names[] = {"None", "AIL", "ELE", "THR", "RUD", "HOLD0", "HOLD1",
                                        "AIL DR0", "AIL DR1", "ELE DR0", "ELE DR1", "FMODE0",
                                        "FMODE1"};
    src &= 0x7f;
    strcpy(buf, src < ARRAY_SIZE(names) ? names[src] : "");
    return buf;
}

// services
void BUTTON_Handler(void) {}
void MUSIC_Play(u16 music) { (void)music; }
void TIMER_Update(void) {}
void TELEMETRY_Alarm(void) {}
u8 BATTERY_Check(void) { return 0; }
void AUTODIMMER_Init(void) {}
void AUTODIMMER_Update(void) {}

// radio
void SPI_ProtoInit(void) {}
void PROTOCOL_Init(u8 force) { (void)force; }
void PROTOCOL_CheckDialogs(void) {}

// GUI and pages
void GUI_HandleButtons(u8 enable) { (void)enable; }
void GUI_DrawScreen(void) {}
void GUI_RefreshScreen(void) {}
void PAGE_Init(void) {}
void PAGE_Event(void) {}
