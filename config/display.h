// The display theme: text styles and widget colours read from media/config.ini into the
// global record Display at start-up. Colours are RGB565; on this screen any non-zero
// colour draws as ink.
#pragma once
#include "core/common.h"

// Box styles of a text label; the theme can name the first seven.
enum LabelStyle {
    LABEL_NONE,
    LABEL_CENTER,
    LABEL_FILL,
    LABEL_OUTLINE,
    LABEL_UNDERLINE,
    LABEL_SQUAREBOX,
    LABEL_INVERTED,
    LABEL_LEFT,
    LABEL_LEFT_ROW,
    LABEL_ROUNDBOX,
    LABEL_BRACKET,
    LABEL_BLINK,
};

// The style of a text box.
struct LabelDesc {
    u8 font;             // font id 1..10; 0 = the theme's default font
    u16 font_color;      // text
    u16 fill_color;      // box fill
    u16 outline_color;   // box frame
    enum LabelStyle style;
};

// Text styles of Display.styles, in the theme's order.
enum DisplayStyle {
    STYLE_DEFAULT, STYLE_MODELNAME, STYLE_TITLE, STYLE_BIGBOX, STYLE_SMALLBOX,
    STYLE_BATTERY, STYLE_BATT_ALARM, STYLE_TINY, STYLE_MICRO, STYLE_BOLD, STYLE_NARROW,
    STYLE_SMALL, STYLE_BIGBOXNEG, STYLE_SMALLBOXNEG, STYLE_DIALOGTITLE, STYLE_DIALOGBODY,
    STYLE_NORMALBOX, STYLE_NORMALBOXNEG, STYLE_SECTION, STYLE_TEXTSEL, STYLE_BUTTON,
    NUM_STYLES
};

struct disp_keyboard {
    u8 font;
    u16 fill_color, fg_key1, bg_key1, fg_key2, bg_key2, fg_key3, bg_key3;
};
struct disp_listbox {
    u16 font;
    u16 bg_color, fg_color, bg_select, fg_select;
};
struct disp_scrollbar {
    u16 bg_color, fg_color;
};
struct disp_bargraph {
    u16 bg_color, fg_color_pos, fg_color_neg, fg_color_zero, outline_color;
};
struct disp_xygraph {
    u16 bg_color, fg_color, grid_color, axis_color, point_color, outline_color;
};

#define BAR_TRANSPARENT 0x01   // Display.flags: bar graphs show the page beneath
#define TRIM_TRANSPARENT 0x02  // trim bars show the page beneath
#define SHOW_BAT_ICON 0x80     // battery icon on the main page

struct display_settings {
    struct LabelDesc styles[NUM_STYLES];
    struct disp_keyboard keyboard;
    struct disp_listbox listbox;
    struct disp_scrollbar scrollbar;
    struct disp_bargraph bargraph;
    struct disp_xygraph xygraph;
    struct disp_bargraph trim;
    u32 flags;         // BAR_TRANSPARENT | TRIM_TRANSPARENT | SHOW_BAT_ICON
};
extern struct display_settings Display;

// Sets the defaults (all 0, default style font 7 in 0xFFFF) and reads media/config.ini.
// Every pair it cannot use prints one line; a missing file leaves the defaults.
void CONFIG_ReadDisplay(void);
// Hexadecimal RRGGBB (an optional 0x prefix) to RGB565.
u16 get_color(const char *value);
