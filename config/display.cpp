// Theme file reader: one handler, steps in a fixed order, each taking the pairs of its
// sections; what no step takes ends in one "Could not handle" line.
#include "config/display.h"
#include "config/ini.h"
#include "core/console.h"
#include "screen/font.h"
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

struct display_settings Display;

// Indexed by DisplayStyle: the position of a name is the slot of Display.styles it fills, so both
// lists must keep the same order and length.
static const char *const FONT_VAL[NUM_STYLES] = {
    "default", "modelname", "title", "bigbox", "smallbox", "battery", "batt_alarm",
    "tiny", "micro", "bold", "narrow", "small", "bigboxneg", "smallboxneg",
    "dialogtitle", "dialogbody", "normalbox", "normalboxneg", "section", "textsel", "button",
};
// The position of a name is its LabelStyle value ("fill" is 2, LABEL_FILL), so the order must
// follow the enum.
static const char *const BOX_VAL[] = {
    "none", "center", "fill", "outline", "underline", "squarebox", "inverted",
};
// Position 0 selects Display.bargraph and position 1 Display.trim in theme_handler.
static const char *const BARGRAPH_VAL[] = {"bargraph", "trim"};

static const char SECTION_FONT[] = "font";
static const char SECTION_GENERAL[] = "general";
static const char SECTION_SELECT[] = "select";
static const char SECTION_KEYBOARD[] = "keyboard";
static const char SECTION_LISTBOX[] = "listbox";
static const char SECTION_SCROLLBAR[] = "scrollbar";
static const char SECTION_XYGRAPH[] = "xygraph";

static const char KEY_FONT[] = "font";
static const char KEY_FONT_COLOR[] = "font_color";
static const char KEY_BG_COLOR[] = "bg_color";
static const char KEY_FG_COLOR[] = "fg_color";
static const char KEY_OUTLINE_COLOR[] = "outline_color";
static const char KEY_BOX_TYPE[] = "box_type";
static const char KEY_BAT_ICON[] = "bat_icon";
static const char KEY_COLOR[] = "color";
static const char KEY_WIDTH[] = "width";
static const char KEY_TRANSPARENT[] = "transparent";

// A key naming one colour field of a record.
struct ColorKey {
    const char *key;
    // Byte offset of a u16 field. set_color writes two bytes there, so a table may list only u16
    // fields and must be paired with the record type it was built from.
    size_t offset;
};

// These macros turn the field's name into the theme key as well, so renaming a field also renames
// the key that theme files must use.
#define KB(f) {#f, offsetof(struct disp_keyboard, f)}
// The theme says bg_color where the record says fill_color, so this pair is written out instead of
// using KB.
static const struct ColorKey keyboard_keys[] = {
    {KEY_BG_COLOR, offsetof(struct disp_keyboard, fill_color)},
    KB(fg_key1), KB(bg_key1), KB(fg_key2), KB(bg_key2), KB(fg_key3), KB(bg_key3),
};
#define LB(f) {#f, offsetof(struct disp_listbox, f)}
static const struct ColorKey listbox_keys[] = {
    LB(bg_color), LB(fg_color), LB(bg_select), LB(fg_select),
};
#define SB(f) {#f, offsetof(struct disp_scrollbar, f)}
static const struct ColorKey scrollbar_keys[] = {SB(bg_color), SB(fg_color)};
#define XY(f) {#f, offsetof(struct disp_xygraph, f)}
static const struct ColorKey xygraph_keys[] = {
    XY(bg_color), XY(fg_color), XY(axis_color), XY(grid_color), XY(point_color),
    XY(outline_color),
};
#define BG(f) {#f, offsetof(struct disp_bargraph, f)}
static const struct ColorKey bargraph_keys[] = {
    BG(bg_color), BG(fg_color_pos), BG(fg_color_neg), BG(fg_color_zero), BG(outline_color),
};

// Keeps the top 5, 6 and 5 bits of red, green and blue: "FF8040" gives 0xF800 | 0x0400 | 0x0008 =
// 0xFC08. Text that does not begin with a hexadecimal number gives 0.
u16 get_color(const char *value)
{
    long color = strtol(value, NULL, 16);
    u8 r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    return ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3);
}

// Ignores case and whatever follows the prefix, so a section with a suffix is accepted too.
static int starts_with(const char *s, const char *prefix)
{
    return strncasecmp(s, prefix, strlen(prefix)) == 0;
}

static int match(const char *a, const char *b) { return strcasecmp(a, b) == 0; }

// Stores the colour of name into record when one of its keys names it.
static int set_color(void *record, const struct ColorKey *keys, int n, const char *name,
                     const char *value)
{
    // The result tells the caller whether the key was known; on 0 the record is untouched and the
    // pair goes on to the later steps.
    for (int i = 0; i < n; i++) {
        if (match(name, keys[i].key)) {
            *(u16 *)((u8 *)record + keys[i].offset) = get_color(value);
            return 1;
        }
    }
    return 0;
}

// Only a non-zero number sets the bit; 0 and text without a leading number clear it.
static void set_flag(u32 bit, const char *value)
{
    if (atoi(value))
        Display.flags |= bit;
    else
        Display.flags &= ~bit;
}

// Changes just the field the key names, so a style keeps its other values from earlier lines or
// from the defaults.
static void handle_label(struct LabelDesc *label, const char *name, const char *value)
{
    if (match(name, KEY_FONT)) {
        label->font = FONT_GetFromString(value);
    } else if (match(name, KEY_FONT_COLOR)) {
        label->font_color = get_color(value);
    } else if (match(name, KEY_BG_COLOR)) {
        label->fill_color = get_color(value);
    } else if (match(name, KEY_OUTLINE_COLOR)) {
        label->outline_color = get_color(value);
    } else if (match(name, KEY_BOX_TYPE)) {
        // The index found is the style itself; a name outside the table leaves the style as it
        // was.
        for (unsigned i = 0; i < ARRAY_SIZE(BOX_VAL); i++)
            if (match(value, BOX_VAL[i]))
                label->style = (enum LabelStyle)i;
    }
}

// Serves both bar graphs and trim bars; flag is the transparency bit belonging to the record
// passed in.
static void handle_bargraph(struct disp_bargraph *graph, u32 flag, const char *name,
                            const char *value)
{
    // Sets the positive, negative and zero colours at once. The last line read wins, so a theme
    // that wants one of them different must name it after fg_color.
    if (match(name, KEY_FG_COLOR)) {
        u16 color = get_color(value);
        graph->fg_color_pos = graph->fg_color_neg = graph->fg_color_zero = color;
    } else if (match(name, KEY_TRANSPARENT)) {
        set_flag(flag, value);
    } else {
        set_color(graph, bargraph_keys, ARRAY_SIZE(bargraph_keys), name, value);
    }
}

// Returns 1 to go on and 0 to have the parser note the line as an error; it never asks the parser
// to stop.
static int theme_handler(void *user, const char *section, const char *name, const char *value)
{
    (void)user;
    // Four letters, one separator of any kind and at least one letter of the style name:
    // "font:tiny" leaves "tiny" at section + 5. The length test keeps that offset inside the
    // string.
    if (starts_with(section, SECTION_FONT) && strlen(section) >= 6) {
        for (int i = 0; i < NUM_STYLES; i++) {
            if (match(section + 5, FONT_VAL[i])) {
                handle_label(&Display.styles[i], name, value);
                return 1;
            }
        }
        // Printed for each pair of the unknown style's section, since the handler is called once
        // per pair.
        CONSOLE_Printf("Couldn't parse font: %s\n", section);
        return 0;
    }
    if (starts_with(section, SECTION_GENERAL) && match(name, KEY_BAT_ICON)) {
        set_flag(SHOW_BAT_ICON, value);
        return 1;
    }
    // a selection frame's colour and width: taken, but no widget of this screen draws one
    if (starts_with(section, SECTION_SELECT) && (match(name, KEY_COLOR) || match(name, KEY_WIDTH)))
        return 1;
    // Font ids are looked up by name and so cannot go through the colour table. A key neither
    // branch knows falls through to the message at the end.
    if (starts_with(section, SECTION_KEYBOARD)) {
        if (match(name, KEY_FONT)) {
            Display.keyboard.font = FONT_GetFromString(value);
            return 1;
        }
        if (set_color(&Display.keyboard, keyboard_keys, ARRAY_SIZE(keyboard_keys), name, value))
            return 1;
    }
    if (starts_with(section, SECTION_LISTBOX)) {
        if (match(name, KEY_FONT)) {
            Display.listbox.font = FONT_GetFromString(value);
            return 1;
        }
        if (set_color(&Display.listbox, listbox_keys, ARRAY_SIZE(listbox_keys), name, value))
            return 1;
    }
    if (starts_with(section, SECTION_SCROLLBAR) &&
        set_color(&Display.scrollbar, scrollbar_keys, ARRAY_SIZE(scrollbar_keys), name, value))
        return 1;
    // The whole name must match here, unlike the prefix tests above.
    if (match(section, SECTION_XYGRAPH) &&
        set_color(&Display.xygraph, xygraph_keys, ARRAY_SIZE(xygraph_keys), name, value))
        return 1;
    // Once the section matches, the pair counts as taken whatever its key.
    for (unsigned i = 0; i < ARRAY_SIZE(BARGRAPH_VAL); i++) {
        if (match(section, BARGRAPH_VAL[i])) {
            handle_bargraph(i ? &Display.trim : &Display.bargraph,
                            i ? TRIM_TRANSPARENT : BAR_TRANSPARENT, name, value);
            return 1;
        }
    }
    // An unused pair is reported but returns 1, so it does not become the parser's error line.
    CONSOLE_Printf("Could not handle [%s] %s=%s\n", section, name, value);
    return 1;
}

// The order matters: clearing first drops an earlier theme, and the defaults go in before the file
// so that its lines can override them.
void CONFIG_ReadDisplay(void)
{
    memset(&Display, 0, sizeof(Display));
    Display.styles[STYLE_DEFAULT].font = 7;
    Display.styles[STYLE_DEFAULT].font_color = 0xFFFF;
    // The result is not used, so an absent file or a bad line does not hold up the caller.
    CONFIG_IniParse("media/config.ini", theme_handler, NULL);
}
