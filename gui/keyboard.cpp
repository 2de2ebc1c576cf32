// The on-screen keyboard: full screen and modal, a text field at the top and a grid of
// keys; the arrows move a key cursor, Enter types, DONE or Exit end it.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "core/hardware.h"
#include "core/model.h"
#include "screen/font.h"
#include "screen/lcd_draw.h"
#include "services/music.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The layout strings drive the whole keyboard: key_box turns a position in a row into a rectangle,
// which both drawing and touch use. Arrows and touches move the highlight, kept in lastchar,
// last_row and last_col, and press_key then acts on lastchar. Typing edits the caller's text
// buffer in place and redraws just the text field. DONE and Exit go through finish, which stores
// the result, drops the button callback and calls the owner.
#define ROWS 4
#define KEY_W 11
#define KEY_H 12
#define FIRST_KEY_Y 14

// Rows of each layout; control keys by code (KEY_*), every other byte is the character.
static const char *const layouts[3][ROWS] = {
    {"QWERTYUIOP", "ASDFGHJKL", "\x09ZXCVBNM\x08", "\x01\x20\x06"},
    {"123", "456", "789\x08", "0\x06"},
    {"1234567890", "-/:#()$&@\"", ".,?!'\x08", "\x02\x20\x06"},
};

// Control keys are left out when key_box centers the characters of a row.
static u8 is_control(u8 c)
{
    return c == KEY_SPECIAL_MODE || c == KEY_ALPHA_MODE || c == KEY_DONE || c == KEY_DEL ||
           c == KEY_CAPS || c == KEY_SPACE;
}

static const char *row_keys(const struct guiKeyboard *kb, int r)
{
    // An unknown layout falls back to the first, which keeps the index inside the table.
    return layouts[kb->layout < 3 ? kb->layout : 0][r];
}

static struct guiBox key_box(const char *row, int r, int j)
{
    switch ((u8)row[j]) {
    case KEY_SPECIAL_MODE:
    case KEY_ALPHA_MODE: return {0, 50, 29, 12};
    case KEY_DONE: return {98, 50, 29, 12};
    case KEY_DEL: return {104, 38, 23, 12};
    case KEY_CAPS: return {0, 38, 23, 12};
    case KEY_SPACE: return {29, 50, 69, 12};
    default: break;
    }
    // Finds the first and last character key, so the characters are centered without the control
    // keys beside them. "ASDFGHJKL" has 9 keys: (128 - 99) / 2 puts A at x 14, and row 1 puts it
    // at y 26. A row of nothing but control keys does not get here, because each of them has
    // returned above.
    int f = -1, l = 0;
    for (int i = 0; row[i]; i++) {
        if (is_control((u8)row[i]))
            continue;
        if (f < 0)
            f = i;
        l = i;
    }
    int n = l - f + 1;
    return {(u16)((128 - KEY_W * n) / 2 + KEY_W * (j - f)), (u16)(FIRST_KEY_Y + KEY_H * r),
            KEY_W, KEY_H};
}

static u8 keyboard_font(void)
{
    // Font 0 in the keyboard style means the default style's font.
    return Display.keyboard.font ? Display.keyboard.font : Display.styles[STYLE_DEFAULT].font;
}

static void draw_key(const struct guiKeyboard *kb, int r, int j, u8 highlighted)
{
    const char *row = row_keys(kb, r);
    u8 code = (u8)row[j];
    struct guiBox b = key_box(row, r, j);
    // One pixel less each way leaves a gap between neighboring keys.
    s16 w = b.width - 1, h = b.height - 1;
    if (highlighted) {
        LCD_FillRoundRect(b.x, b.y, w, h, 1, 1);
    } else {
        LCD_FillRoundRect(b.x, b.y, w, h, 1, 0);
        LCD_DrawRoundRect(b.x, b.y, w, h, 1, 1);
    }
    char label[2] = {(char)code, 0};
    const char *text = label;
    const struct disp_keyboard *c = &Display.keyboard;
    u16 fg = c->fg_key1, bg = c->bg_key1;
    switch (code) {
    case KEY_SPECIAL_MODE: text = ".?12"; fg = c->fg_key2; bg = c->bg_key2; break;
    case KEY_ALPHA_MODE: text = "ABC"; fg = c->fg_key2; bg = c->bg_key2; break;
    case KEY_DEL: text = "DEL"; fg = c->fg_key2; bg = c->bg_key2; break;
    case KEY_CAPS: text = "CAP"; fg = c->fg_key2; bg = c->bg_key2; break;
    case KEY_DONE: text = "DONE"; fg = c->fg_key3; bg = c->bg_key3; break;
    // The space bar is a bare box without a label.
    case KEY_SPACE: return;
    default:
        // The layouts hold capitals; lower case is made here for the label and again in
        // kb_update_string for the text, so the two must agree.
        if (!(kb->kbflags & KB_CAPS) && code >= 'A' && code <= 'Z')
            label[0] = (char)(code - 'A' + 'a');
        break;
    }
    LCD_SetFont(keyboard_font());
    LCD_SetFontColor(highlighted ? bg : fg);
    u16 tw, th;
    LCD_GetStringDimensions((const u8 *)text, &tw, &th);
    // the blank column after the text counts in tw: it balances the frame's left column
    int tx = b.x + (w - tw) / 2 + 1, ty = b.y + (h - th) / 2 + 1;
    // A label wider or taller than its key could start before the screen edge, so the start is
    // held at 0.
    LCD_PrintStringXY(tx < 0 ? 0 : tx, ty < 0 ? 0 : ty, text);
}

static void draw_text_field(const struct guiKeyboard *kb)
{
    // Clearing the field first removes characters that were deleted.
    LCD_FillRoundRect(1, 1, 126, 11, 1, 0);
    LCD_DrawRoundRect(1, 1, 126, 11, 1, 0xFFFF);
    LCD_SetFont(keyboard_font());
    u16 w, h;
    LCD_GetStringDimensions((const u8 *)"A", &w, &h);
    LCD_SetFontColor(0xFFFF);
    // A font 7 high starts at y 3; one of 11 or more starts at y 1.
    LCD_PrintStringXY(3, 1 + (11 > h ? (11 - h) / 2 : 0), kb->text ? kb->text : "");
}

// The highlight goes by code, not by position, so lastchar must be up to date before a key is
// redrawn.
static u8 is_highlighted(const struct guiKeyboard *kb, u8 code)
{
    return (kb->kbflags & KB_CURSOR) && code == kb->lastchar;
}

static void draw_keys(const struct guiKeyboard *kb)
{
    for (int r = 0; r < ROWS; r++) {
        const char *row = row_keys(kb, r);
        for (int j = 0; row[j]; j++)
            draw_key(kb, r, j, is_highlighted(kb, (u8)row[j]));
    }
}

void GUI_DrawKeyboard(struct GuiObject *obj)
{
    const struct guiKeyboard *kb = (const struct guiKeyboard *)obj;
    // The background covers the full screen, so it has to come before the keys and the text field.
    GUI_DrawBackground(0, 0, LCD_WIDTH, LCD_HEIGHT);
    draw_keys(kb);
    draw_text_field(kb);
}

// Redraws the key with code (wherever it stands) plain or highlighted.
static void redraw_code(const struct guiKeyboard *kb, u8 code)
{
    for (int r = 0; r < ROWS; r++) {
        const char *row = row_keys(kb, r);
        for (int j = 0; row[j]; j++)
            if ((u8)row[j] == code)
                draw_key(kb, r, j, is_highlighted(kb, code));
    }
}

static int index_in(const char *row, u8 code)
{
    const char *p = strchr(row, (char)code);
    // strchr finds the terminator for code 0, hence the extra test. A code not in the row gives
    // -1.
    return p && code ? (int)(p - row) : -1;
}

static void navigate_item(struct guiKeyboard *kb, int dx, int dy)
{
    MUSIC_Play(MUSIC_KEY_PRESSING);
    u8 old = kb->lastchar;
    // With the cursor hidden, an arrow just shows it on the first key and does not move it.
    if (!(kb->kbflags & KB_CURSOR)) {
        kb->kbflags |= KB_CURSOR;
        kb->last_row = kb->last_col = 0;
        kb->lastchar = (u8)row_keys(kb, 0)[0];
    } else {
        // The number pad's last row is an ordinary one; the other two layouts have wide keys
        // there.
        const u8 text_row3 = kb->layout != KEYBOARD_NUM;
        if (dx) {
            const char *row = row_keys(kb, kb->last_row);
            int len = (int)strlen(row);
            if (kb->last_row == ROWS - 1 && text_row3) {
                // The wide keys of the last row: step from the highlighted one, keeping
                // the column for the way back up.
                int pos = index_in(row, kb->lastchar);
                // Adding len keeps a step left from going negative: position 0 of 3 goes to 2.
                pos = ((pos < 0 ? 0 : pos) + dx + len) % len;
                kb->lastchar = (u8)row[pos];
            } else {
                kb->last_col = (u8)((kb->last_col + dx + len) % len);
                kb->lastchar = (u8)row[kb->last_col];
            }
        }
        if (dy) {
            kb->last_row = (u8)((kb->last_row + dy + ROWS) % ROWS);
            const char *row = row_keys(kb, kb->last_row);
            int len = (int)strlen(row);
            // A shorter row pulls the column in: from P, column 9, down lands on L, column 8.
            int col = kb->last_col < len ? kb->last_col : len - 1;
            // On the wide keys last_col keeps its old value. Down from column 5 of the third row
            // highlights DONE, and down again wraps to Y, column 5 of the top row.
            if (!(kb->last_row == ROWS - 1 && text_row3))
                kb->last_col = (u8)col;
            kb->lastchar = (u8)row[col];
        }
    }
    // lastchar already holds the new key, so the old one is drawn plain. If they are equal, the
    // call below is enough.
    if (old != kb->lastchar)
        redraw_code(kb, old);
    redraw_code(kb, kb->lastchar);
}

static void kb_update_string(struct guiKeyboard *kb, u8 code)
{
    char *text = kb->text;
    if (!text)
        return;
    size_t len = strlen(text);
    if (code == KEY_DEL) {
        // Deleting comes before the limit checks, so it also works on a full text. An empty text
        // stays as it is.
        if (len)
            text[len - 1] = 0;
    } else if (kb->layout == KEYBOARD_NUM) {
        if (code < '0' || code > '9')
            return;
        s64 v = (s64)atol(text) * 10 + (code - '0');
        // For the number pad max_size is the largest value, not a length. With "25" and a limit of
        // 255, typing 5 gives 255 while 6 is ignored. The 64-bit sum keeps the extra digit from
        // overflowing.
        if (v > kb->max_size)
            return;
        // Rewriting the number drops leading zeros: "0" followed by 7 becomes "7".
        sprintf(text, "%d", (int)v);
    } else {
        // Here max_size counts characters, so the buffer needs max_size + 1 bytes for the NUL.
        if ((s64)len >= kb->max_size) {
            MUSIC_Play(MUSIC_MAXLEN);
            return;
        }
        char c = (char)code;
        if (!(kb->kbflags & KB_CAPS) && c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        text[len] = c;
        text[len + 1] = 0;
    }
    draw_text_field(kb);
}

// Without a CallBack the keyboard stays as it is and its buttons remain registered. Otherwise
// cb_data must be null or point to an s32, which receives 1 for DONE or 0 for Exit before the
// callback runs. The callback is the last use of kb on every path through here; keep it so, since
// the owner may then reuse the record.
static void finish(struct guiKeyboard *kb, s32 result)
{
    if (!kb->CallBack)
        return;
    if (kb->cb_data)
        *(s32 *)kb->cb_data = result;
    BUTTON_UnregisterCallback(&kb->action);
    kb->CallBack(&kb->header, kb->cb_data);
}

// Acts on the highlighted key as Enter does.
static void press_key(struct guiKeyboard *kb)
{
    switch (kb->lastchar) {
    case KEY_CAPS:
        kb->kbflags ^= KB_CAPS;
        // The letters' labels change case, but text already typed does not.
        draw_keys(kb);
        break;
    case KEY_SPECIAL_MODE:
    case KEY_ALPHA_MODE:
        kb->layout = kb->layout == KEYBOARD_ALPHA ? KEYBOARD_SPECIAL : KEYBOARD_ALPHA;
        // The two mode keys share the first place in the last row, so the highlight stays on the
        // switch and a second press goes back. All other keys may differ, hence the full redraw.
        kb->lastchar = kb->layout == KEYBOARD_ALPHA ? KEY_SPECIAL_MODE : KEY_ALPHA_MODE;
        kb->last_row = ROWS - 1;
        kb->last_col = 0;
        _GUI_Redraw(&kb->header);
        break;
    case KEY_DONE: finish(kb, 1); break;
    default: kb_update_string(kb, kb->lastchar); break;
    }
}

static u8 keyboard_buttons(u32 button, u8 flags, void *data)
{
    struct guiKeyboard *kb = (struct guiKeyboard *)data;
    const u8 enter = (button & CHAN_ButtonMask(BUT_ENTER)) != 0;
    // Tested first, because the plain Enter branch would delete just one character. A long press
    // on another key acts like a short one.
    if (enter && (flags & BUTTON_LONGPRESS) && kb->lastchar == KEY_DEL) {
        if (kb->text)
            kb->text[0] = 0;
        draw_text_field(kb);
    } else if (button & CHAN_ButtonMask(BUT_EXIT)) {
        finish(kb, 0);
    } else if (button & CHAN_ButtonMask(BUT_RIGHT)) {
        navigate_item(kb, 1, 0);
    } else if (button & CHAN_ButtonMask(BUT_LEFT)) {
        navigate_item(kb, -1, 0);
    } else if (button & CHAN_ButtonMask(BUT_UP)) {
        navigate_item(kb, 0, -1);
    } else if (button & CHAN_ButtonMask(BUT_DOWN)) {
        navigate_item(kb, 0, 1);
    } else if (enter) {
        press_key(kb);
    }
    return 1;
}

struct GuiObject *GUI_CreateKeyboard(struct guiKeyboard *keyboard, enum KeyboardType type,
                                     char *text, s32 max_size, guiKeyboardCallback CallBack,
                                     void *cb_data)
{
    struct guiKeyboard *kb = keyboard;
    struct GuiObject *obj = &kb->header;
    // This clears the record, so it must precede the assignments below. The box can be empty
    // because drawing and key lookup use fixed screen coordinates.
    gui_create(obj, sizeof(*kb), TYPE_KEYBOARD, OBJ_MODAL, 0, 0, 0, 0);
    // The unsigned cast turns a negative type into a large number, which also falls back to the
    // letters.
    kb->layout = (u32)type < 3 ? (u32)type : (u32)KEYBOARD_ALPHA;
    // The pointer is kept and edited in place, so the buffer must last as long as the keyboard. A
    // null text shows an empty field and ignores typing.
    kb->text = text;
    kb->max_size = max_size;
    kb->kbflags = KB_CURSOR;
    kb->last_row = 0;
    kb->last_col = 0;
    kb->lastchar = (u8)row_keys(kb, 0)[0];
    const u32 buttons = CHAN_ButtonMask(BUT_LEFT) | CHAN_ButtonMask(BUT_RIGHT) |
                        CHAN_ButtonMask(BUT_UP) | CHAN_ButtonMask(BUT_DOWN) |
                        CHAN_ButtonMask(BUT_ENTER) | CHAN_ButtonMask(BUT_EXIT);
    // The registration uses action inside this record, so the record must stay valid until finish
    // or other code unregisters it.
    BUTTON_RegisterCallback(&kb->action, buttons,
                            BUTTON_PRESS | BUTTON_LONGPRESS | BUTTON_PRIORITY,
                            keyboard_buttons, kb);
    kb->CallBack = CallBack;
    kb->cb_data = cb_data;
    return obj;
}

// A press_type of zero moves the highlight to the touched key, and a negative one then acts on it,
// so a character is typed at the end of the press. A positive one empties the text if DEL is
// highlighted; the negative one that follows finds nothing left to delete.
u8 GUI_TouchKeyboard(struct GuiObject *obj, struct guiPoint *coords, s8 press_type)
{
    struct guiKeyboard *kb = (struct guiKeyboard *)obj;
    if (press_type < 0) {
        if (kb->kbflags & KB_CURSOR)
            press_key(kb);
        return 1;
    }
    if (press_type > 0) {
        if (kb->lastchar == KEY_DEL && kb->text) {
            kb->text[0] = 0;
            draw_text_field(kb);
        }
        return 1;
    }
    for (int r = 0; r < ROWS; r++) {
        const char *row = row_keys(kb, r);
        for (int j = 0; row[j]; j++) {
            struct guiBox b = key_box(row, r, j);
            // gui_box_contains counts the far edge as inside. A key at x 9 with width 11 would
            // also claim x 20, where its neighbor starts; with width 10 it ends at 19.
            b.width--;
            b.height--;
            if (!gui_box_contains(&b, coords))
                continue;
            u8 old = kb->lastchar;
            kb->kbflags |= KB_CURSOR;
            kb->last_row = (u8)r;
            kb->last_col = (u8)j;
            kb->lastchar = (u8)row[j];
            // Both redraws follow the change of lastchar, or the old key would still be drawn
            // highlighted.
            redraw_code(kb, old);
            redraw_code(kb, kb->lastchar);
            return 1;
        }
    }
    // A point on no key leaves the highlight alone, but the press still counts as taken.
    return 1;
}
