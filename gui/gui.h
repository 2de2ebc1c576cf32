// The GUI toolkit: a retained list of screen objects that pages create into storage they
// own, drawn in list order, refreshed object by object, and navigated with the six
// navigation buttons. One header for pages: the object core and every widget.
#pragma once
#include "core/common.h"
#include "config/display.h"
#include "services/buttons.h"

// ---- Object core -------------------------------------------------------------------

enum GuiType {
    TYPE_BUTTON = 1,
    TYPE_LABEL = 2,
    TYPE_IMAGE = 3,
    TYPE_DIALOG = 6,
    TYPE_XYGRAPH = 7,
    TYPE_BARGRAPH = 8,
    TYPE_TEXTSELECT = 9,
    TYPE_LISTBOX = 10,
    TYPE_KEYBOARD = 11,
    TYPE_SCROLLBAR = 12,
    TYPE_SCROLLABLE = 13,
    TYPE_RECT = 14,
};

// GuiObject.flags
#define OBJ_IN_USE 0x01         // linked into a list
#define OBJ_HIDDEN 0x02         // not drawn, selected or pressed; area cleared on hiding
#define OBJ_MODAL 0x04          // it and the objects after it take drawing and buttons
#define OBJ_DIRTY 0x08          // drawn on the next refresh
#define OBJ_TRANSPARENT 0x10    // does not cover its box: background cleared first
#define OBJ_SELECTABLE 0x20     // can take the selection
#define OBJ_IN_SCROLLABLE 0x40  // a row object in a scrollable's own list

struct guiBox {
    u16 x, y, width, height;
};
// A pressed point: x then y.
struct guiPoint {
    u16 x, y;
};

// The header of every widget record.
struct GuiObject {
    struct guiBox box;
    struct GuiObject *next;  // next in the list that holds it; null at the end
    enum GuiType type;
    u8 flags;                // OBJ_*
};

extern struct GuiObject *objHEAD;        // first object of the current list, or null
extern struct GuiObject *objSELECTED;    // the selected object, or null
extern struct GuiObject *objTOUCHED;     // the object being pressed, or null
extern struct GuiObject *objDIALOG;      // the open dialog, or null
extern struct GuiObject *objModalButton; // the dialog button Exit presses
// 0 incremental; 1 whole screen unless a dialog is open; 2 whole screen in any case.
// Holds 1 while the whole screen is being drawn.
extern u8 FullRedraw;
extern void (*select_notify)(struct GuiObject *obj);  // selection changed (null: none)
extern struct ButtonAction button_action;       // the core's button handler
extern struct ButtonAction button_modalaction;  // the modal-dialog button handler

// Start-up state: no objects, nothing selected or pressed, no handler registered.
void GUI_Reset(void);
// Appends obj to the current list, clears its next, sets OBJ_IN_USE and OBJ_DIRTY.
void connect_object(struct GuiObject *obj);
// Clears the screen and draws every object.
void GUI_DrawScreen(void);
// Draws the changed objects, or the whole screen when FullRedraw asks for it.
void GUI_RefreshScreen(void);
void GUI_DrawObjects(void);
// Draws obj with its kind's drawing and clears OBJ_DIRTY.
void GUI_DrawObject(struct GuiObject *obj);
// Clears an area to the background: nothing while a full drawing is under way (unless
// the whole screen is asked for), rounded while a dialog is open.
void GUI_DrawBackground(u16 x, u16 y, u16 w, u16 h);
// Unlinks obj with its kind's extra work; an object not in the list only loses its flags.
void GUI_RemoveObj(struct GuiObject *obj);
// Removes obj and every object after it.
void GUI_RemoveHierObjects(struct GuiObject *obj);
void GUI_RemoveAllObjects(void);
void GUI_SetHidden(struct GuiObject *obj, u8 hidden);
// The dialog, else the first visible modal object, else null.
struct GuiObject *GUI_IsModal(void);
void _GUI_Redraw(struct GuiObject *obj);  // marks obj dirty
#define GUI_Redraw(obj) _GUI_Redraw((struct GuiObject *)(obj))
void GUI_RedrawAllObjects(void);          // FullRedraw = 2
u8 GUI_ObjectNeedsRedraw(struct GuiObject *obj);
u8 GUI_IsEmpty(void);
struct GuiObject *GUI_GetSelected(void);
// Selects obj (null is ignored); marks old and new dirty and tells select_notify.
void GUI_SetSelected(struct GuiObject *obj);
void GUI_Select1stSelectableObj(void);
// An object that stops being selectable while selected loses the selection.
void GUI_SetSelectable(struct GuiObject *obj, u8 selectable);
u8 GUI_IsSelectable(struct GuiObject *obj);
void GUI_SelectionNotify(void (*notify_cb)(struct GuiObject *obj));
// The selectable object after / before obj (null: from the start), wrapping round.
struct GuiObject *GUI_GetNextSelectable(struct GuiObject *obj);
struct GuiObject *GUI_GetPrevSelectable(struct GuiObject *obj);
// Registers (true) or removes (false) the core's navigation handler.
void GUI_HandleButtons(u8 enable);
// Registers or removes the modal-dialog handler (Enter on the selection, Exit on
// objModalButton).
void GUI_HandleModalButtons(u8 enable);
// Presses the object under the point; gives whether the press was taken.
u8 GUI_CheckTouch(struct guiPoint *coords, u8 long_press);
// Ends the press on objTOUCHED: a button's press callback runs here.
void GUI_TouchRelease(void);

// One frame of a sprite sheet: frames stand one below the other in the file.
struct ImageMap {
    const char *file;  // BMP sprite sheet, or null for a text plate
    u8 width, height;  // frame size
    u16 x_off, y_off;  // first frame's corner in the file
};

// ---- Labels, buttons, rectangles, images ---------------------------------------------

typedef const char *(*guiStrCallback)(struct GuiObject *obj, const void *data);
// press_type: 0 press, the long-press flag on a long press, -1 on release
typedef void (*guiPressCallback)(struct GuiObject *obj, s8 press_type, const void *data);
typedef void (*guiButtonCallback)(struct GuiObject *obj, const void *data);
typedef void (*guiRectCallback)(struct GuiObject *obj, const void *data);

struct guiLabel {
    struct GuiObject header;
    struct LabelDesc desc;
    guiStrCallback strCallback;      // gives the text; null: cb_data is the text
    guiPressCallback pressCallback;  // null: not selectable
    const void *cb_data;
};

struct guiButton {
    struct GuiObject header;
    struct LabelDesc desc;  // only the font
    guiStrCallback strCallback;
    guiButtonCallback CallBack;  // on release of the press
    const void *cb_data;
    u8 enable;              // 0 draws a plate without frame; still pressable
};

struct guiRect {
    struct GuiObject header;
    struct LabelDesc desc;  // fill, outline and style
    guiRectCallback CallBack;  // after drawing, or null
    const void *cb_data;
};

struct guiImage {
    struct GuiObject header;
    const char *file;
    u16 x_off, y_off;  // corner of the shown window inside the file
    u32 crc;           // of the path's characters: notices a reused buffer
    guiPressCallback CallBack;
    const void *cb_data;
};

extern const struct ImageMap image_map[];  // button kinds: 0 = text plate 37 x 15
extern u16 blink_fontcolor;                // shared by every blinking label; starts 0xFFFF
extern struct LabelDesc labelDesc;         // scratch style pages fill before creating

struct GuiObject *GUI_CreateLabelBox(struct guiLabel *label, u16 x, u16 y, u16 width,
                                     u16 height, const struct LabelDesc *desc,
                                     guiStrCallback strCallback,
                                     guiPressCallback pressCallback, const void *data);
void GUI_DrawLabel(struct GuiObject *obj);
void GUI_DrawLabelHelper(u16 x, u16 y, u16 w, u16 h, const char *str,
                         const struct LabelDesc *desc, u8 is_selected);
u8 GUI_TouchLabel(struct GuiObject *obj, struct guiPoint *coords, s8 press_type);
// Copies the style; marks dirty only when a field differs.
void GUI_SetLabelDesc(struct guiLabel *label, const struct LabelDesc *desc);

const struct ImageMap *_button_image_map(u8 kind);  // kind 0, else null
u16 GUI_ButtonWidth(u8 kind);
u16 GUI_ButtonHeight(u8 kind);
struct GuiObject *GUI_CreateButton(struct guiButton *button, u16 x, u16 y, u8 kind,
                                   guiStrCallback strCallback, u16 fontColor,
                                   guiButtonCallback CallBack, const void *cb_data);
// A text button: kind 0 with desc and a box of width x height (0 takes the text's).
struct GuiObject *GUI_CreateButtonPlateText(struct guiButton *button, u16 x, u16 y,
                                            u16 width, u16 height,
                                            const struct LabelDesc *desc,
                                            guiStrCallback strCallback, u16 fontColor,
                                            guiButtonCallback CallBack,
                                            const void *cb_data);
void GUI_DrawButton(struct GuiObject *obj);
void GUI_ButtonEnable(struct GuiObject *obj, u8 enable);
u8 GUI_IsButtonEnabled(struct GuiObject *obj);

struct GuiObject *GUI_CreateRect(struct guiRect *rect, u16 x, u16 y, u16 width, u16 height,
                                 const struct LabelDesc *desc);
struct GuiObject *GUI_CreateRectCB(struct guiRect *rect, u16 x, u16 y, u16 width,
                                   u16 height, const struct LabelDesc *desc,
                                   guiRectCallback CallBack, const void *cb_data);
void GUI_DrawRect(struct GuiObject *obj);

// Shows the window (x_off, y_off, width, height) of a 16-bit BMP.
struct GuiObject *GUI_CreateImageOffset(struct guiImage *image, u16 x, u16 y, u16 width,
                                        u16 height, u16 x_off, u16 y_off, const char *file,
                                        guiPressCallback CallBack, const void *cb_data);
#define GUI_CreateImage(image, x, y, w, h, file) \
    GUI_CreateImageOffset(image, x, y, w, h, 0, 0, file, NULL, NULL)
void GUI_DrawImage(struct GuiObject *obj);
u8 GUI_TouchImage(struct GuiObject *obj, struct guiPoint *coords, s8 press_type);
// Another file or window; nothing happens when path, its CRC and offsets are unchanged.
void GUI_ChangeImage(struct guiImage *image, const char *file, u16 x_off, u16 y_off);

// ---- Text selector ---------------------------------------------------------------------

// Changes the value by dir (0 none, +-1 small step, +-2 big step) and gives its text.
typedef const char *(*guiValueCallback)(struct GuiObject *obj, int dir, void *data);
typedef void (*guiSelectCallback)(struct GuiObject *obj, void *data);

// guiTextSelect.pressed
#define TS_PRESS_LEFT 1
#define TS_PRESS_RIGHT 2
#define TS_PRESS_CENTER 4
#define TS_REPEATED 0x80   // a held arrow already changed the value
// guiTextSelect.state
#define TS_ENABLED 0x01        // arrows shown and active
#define TS_PRESS_ENABLED 0x02  // Enter calls SelectCB

struct guiTextSelect {
    struct GuiObject header;
    u8 pressed;                    // TS_PRESS_*, TS_REPEATED
    guiValueCallback ValueCB;
    guiSelectCallback SelectCB;    // may be null
    void *cb_data;
    struct LabelDesc desc;
    u8 state;                      // TS_ENABLED | TS_PRESS_ENABLED
};

struct GuiObject *GUI_CreateTextSelectPlate(struct guiTextSelect *select, u16 x, u16 y,
                                            u16 width, u16 height,
                                            const struct LabelDesc *desc,
                                            guiSelectCallback select_cb,
                                            guiValueCallback value_cb, void *data);
void GUI_DrawTextSelect(struct GuiObject *obj);
// Left (9), Right (10) and Enter (13) as a press at a point of the selector.
u8 GUI_PressTextSelect(struct GuiObject *obj, u32 button, u8 press_type);
// A press at a point, or with press_type -1 (coords may be null) the end of the press.
u8 GUI_TouchTextSelect(struct GuiObject *obj, struct guiPoint *coords, s8 press_type);
void GUI_TextSelectEnable(struct guiTextSelect *select, u8 enable);
u8 GUI_IsTextSelectEnabled(struct GuiObject *obj);
// Also picks the plate's style: rounded box with press, centred without.
void GUI_TextSelectEnablePress(struct guiTextSelect *select, u8 enable);
// The stepping rule of every value editor: steps value by dir within min..max, then
// clamps; *changed (may be null) tells whether the result differs from value.
int GUI_TextSelectHelper(int value, int min, int max, s8 dir, int shortstep, int longstep,
                         u8 *changed);

// ---- Scrollable and scrollbar ----------------------------------------------------------

// The scrollbar's press callback: gives the new position (negative: no change).
typedef int (*guiScrollCallback)(struct GuiObject *parent, u8 pos, s8 direction,
                                 void *data);

struct guiScrollbar {
    struct GuiObject header;
    u8 state;       // 10 at rest; 1 top / 4 bottom arrow pressed; 0x80 repeated
    u8 num_items;
    u8 cur_pos;     // 0..num_items-1
    struct GuiObject *parent;
    guiScrollCallback callback;  // or null
    void *cb_data;
};

// Creates the objects of absolute row `absrow` at screen row y; gives the number of
// selectable ones. relrow is the row's index in the window: it picks the storage.
typedef u8 (*guiRowCallback)(int absrow, int relrow, int y, void *data);
// The object in column col (negative: from the end) of visible row relrow, or null.
typedef struct GuiObject *(*guiGetObjCallback)(int relrow, int col, void *data);
// Height of a row in row units.
typedef int (*guiSizeCallback)(int absrow, void *data);

struct guiScrollable {
    struct GuiObject header;
    u8 item_count;
    u8 row_height;
    u8 num_selectable;
    u8 cur_row;           // first visible row
    u8 visible_rows;
    u8 max_visible_rows;  // height / row_height + 1, at most item_count
    struct GuiObject *head;  // the row objects' own list
    struct guiScrollbar scrollbar;
    guiRowCallback row_cb;
    guiGetObjCallback getobj_cb;
    guiSizeCallback size_cb;  // null: every row is one unit
    void *data;
};

// The box is width - 4 wide; the scrollbar takes the last 4 pixels.
struct GuiObject *GUI_CreateScrollable(struct guiScrollable *scrollable, u16 x, u16 y,
                                       u16 width, u16 height, u8 row_height,
                                       u8 item_count, guiRowCallback row_cb,
                                       guiGetObjCallback getobj_cb,
                                       guiSizeCallback size_cb, void *data);
void GUI_DrawScrollable(struct GuiObject *obj);
void GUI_RemoveScrollableObjs(struct GuiObject *obj);
// Next / previous selectable row object, scrolling as needed; the scrollable itself when
// the selection is to leave the list.
struct GuiObject *GUI_ScrollableGetNextSelectable(struct guiScrollable *scrollable,
                                                  struct GuiObject *obj);
struct GuiObject *GUI_ScrollableGetPrevSelectable(struct guiScrollable *scrollable,
                                                  struct GuiObject *obj);
struct guiScrollable *GUI_FindScrollableParent(struct GuiObject *obj);
struct GuiObject *GUI_GetScrollableObj(struct guiScrollable *scrollable, int row, int col);
struct GuiObject *GUI_ShowScrollableRowCol(struct guiScrollable *scrollable, int row,
                                           int col);
// (cur_row << 8) | index of obj among the visible selectable row objects.
int GUI_ScrollableGetObjRowOffset(struct guiScrollable *scrollable, struct GuiObject *obj);
struct GuiObject *GUI_ShowScrollableRowOffset(struct guiScrollable *scrollable,
                                              int row_idx);
int GUI_ScrollableCurrentRow(struct guiScrollable *scrollable);
int GUI_ScrollableVisibleRows(struct guiScrollable *scrollable);

struct GuiObject *GUI_CreateScrollbar(struct guiScrollbar *scrollbar, u16 x, u16 y,
                                      u16 height, u8 num_items, struct GuiObject *parent,
                                      guiScrollCallback press_cb, void *data);
void GUI_DrawScrollbar(struct GuiObject *obj);
void GUI_SetScrollbar(struct guiScrollbar *scrollbar, u8 pos);
u8 GUI_TouchScrollbar(struct GuiObject *obj, struct guiPoint *coords, s8 press_type);

// ---- Dialog ------------------------------------------------------------------------------

enum DialogType {
    dtOk = 0,        // one "Ok"
    dtCancel = 1,    // one "Cancel"
    dtOkCancel = 2,  // "Ok" and "Cancel"
    dtNone = 3,      // no button
    dtYesNo = 4,     // "Yes" and "No", placed as Ok and Cancel; result 1 for Yes
};

typedef const char *(*guiDialogStrCallback)(struct GuiObject *obj, void *data);
// result: 1 Ok (Yes), 0 Cancel (No)
typedef void (*guiDialogCallback)(u8 result, void *data);

struct guiDialog {
    struct GuiObject header;
    struct guiBox txtbox;  // the message's area: x from creation, the rest when drawn
    struct guiButton but1, but2;
    const char *title;     // stored, not shown
    guiDialogStrCallback string_cb;  // or null: cbData is the message
    guiDialogCallback CallBack;      // once, on closing
    void *cbData;
};

// Only one dialog at a time: the record is the one at the head of the page pool.
struct GuiObject *GUI_CreateDialog(struct guiDialog *dialog, u16 x, u16 y, u16 width,
                                   u16 height, const char *title,
                                   guiDialogStrCallback string_cb,
                                   guiDialogCallback CallBack, enum DialogType dgType,
                                   void *data);
void GUI_DrawDialog(struct GuiObject *obj);
void GUI_DialogDrawBackground(u16 x, u16 y, u16 w, u16 h);
// Removes the dialog and everything after it, then calls its CallBack with result.
void DialogClose(struct guiDialog *dialog, u8 result);

// ---- Bar graph and XY graph ------------------------------------------------------------

enum BarGraphDirection {
    BAR_HORIZONTAL = 0,   // fills from the left
    BAR_VERTICAL = 1,     // fills from the bottom
    TRIM_HORIZONTAL = 2,  // maximum at the right
    TRIM_INVHORIZONTAL = 3,  // maximum at the left
    TRIM_VERTICAL = 4,    // maximum at the top
};

typedef s32 (*guiBarCallback)(void *data);
typedef s16 (*guiXYCallback)(s16 xval, void *data);
// Point idx of the graph; false when there is none.
typedef u8 (*guiPointCallback)(s16 *x, s16 *y, u8 idx, void *data);
// Press at a value pair; true if it changed something.
typedef u8 (*guiTouchCallback)(s16 x, s16 y, void *data);

struct guiBarGraph {
    struct GuiObject header;
    s16 min, max;
    u8 direction;  // BarGraphDirection; 5 and above: frame only
    guiBarCallback CallBack;
    void *cb_data;
};

struct guiXYGraph {
    struct GuiObject header;
    s16 min_x, min_y, max_x, max_y;
    u16 grid_x, grid_y;  // 0 = no grid lines
    guiXYCallback CallBack;
    guiPointCallback point_cb;
    guiTouchCallback touch_cb;
    void *cb_data;
};

struct GuiObject *GUI_CreateBarGraph(struct guiBarGraph *graph, u16 x, u16 y, u16 width,
                                     u16 height, s16 min, s16 max, u8 direction,
                                     guiBarCallback CallBack, void *cb_data);
void GUI_DrawBarGraph(struct GuiObject *obj);
struct GuiObject *GUI_CreateXYGraph(struct guiXYGraph *graph, u16 x, u16 y, u16 width,
                                    u16 height, s16 min_x, s16 min_y, s16 max_x, s16 max_y,
                                    u16 gridx, u16 gridy, guiXYCallback CallBack,
                                    guiPointCallback point_cb, guiTouchCallback touch_cb,
                                    void *cb_data);
void GUI_DrawXYGraph(struct GuiObject *obj);
u8 GUI_TouchXYGraph(struct GuiObject *obj, struct guiPoint *coords, s8 press_type);

// ---- List box and keyboard --------------------------------------------------------------

typedef const char *(*guiListStrCallback)(u8 idx, void *data);
typedef void (*guiListSelectCallback)(struct GuiObject *obj, u16 selected, void *data);

#define LISTBOX_KEY_RIGHTLEFT 1  // key_style: moves with Left and Right, else Down and Up

struct guiListbox {
    struct GuiObject header;
    struct LabelDesc desc;  // plate form's style
    u8 text_height;
    u8 entries_per_page;
    u8 item_count;
    u8 cur_pos;             // first entry shown
    s16 selected;           // highlighted entry
    struct guiScrollbar scrollbar;
    guiListStrCallback string_cb;
    guiListSelectCallback select_cb;
    guiListSelectCallback longpress_cb;  // or null: Enter calls select_cb
    void *cb_data;
    u32 list_style;         // 1 plain, 0 plate
    u32 key_style;          // LISTBOX_KEY_RIGHTLEFT or 0
    struct ButtonAction action;
};

enum KeyboardType {
    KEYBOARD_ALPHA = 0,    // letters
    KEYBOARD_NUM = 1,      // number pad: max_size is the largest value
    KEYBOARD_SPECIAL = 2,  // digits and symbols
};
// Key codes of the control keys; every other code is the character itself.
#define KEY_SPECIAL_MODE 1  // ".?12"
#define KEY_ALPHA_MODE 2    // "ABC"
#define KEY_DONE 6
#define KEY_DEL 8
#define KEY_CAPS 9
#define KEY_SPACE 32

// kbflags
#define KB_CAPS 0x01     // capitals on
#define KB_CURSOR 0x02   // the key cursor is active

typedef void (*guiKeyboardCallback)(struct GuiObject *obj, void *data);

struct guiKeyboard {
    struct GuiObject header;  // box stays empty: the keyboard covers the screen
    u8 last_row;
    u8 last_col;
    u8 lastchar;    // code of the highlighted key
    char *text;     // owned by the caller
    s32 max_size;   // text layouts: characters; number pad: the largest value
    u8 kbflags;     // KB_CAPS | KB_CURSOR
    u32 layout;     // KeyboardType
    struct ButtonAction action;
    guiKeyboardCallback CallBack;
    void *cb_data;  // s32 result or null: 1 DONE, 0 Exit
};

struct GuiObject *GUI_CreateListBoxPlateText(struct guiListbox *listbox, u16 x, u16 y,
                                             u16 width, u16 height, u8 item_count,
                                             s16 selected, const struct LabelDesc *desc,
                                             u8 key_style, guiListStrCallback string_cb,
                                             guiListSelectCallback select_cb,
                                             guiListSelectCallback longpress_cb,
                                             void *data);
struct GuiObject *GUI_CreateListBox(struct guiListbox *listbox, u16 x, u16 y, u16 width,
                                    u16 height, u8 item_count, s16 selected,
                                    guiListStrCallback string_cb,
                                    guiListSelectCallback select_cb,
                                    guiListSelectCallback longpress_cb, void *data);
void GUI_DrawListbox(struct GuiObject *obj, u8 redraw_all);
void GUI_ListBoxSelect(struct guiListbox *listbox, u16 selected);
u8 GUI_TouchListbox(struct GuiObject *obj, struct guiPoint *coords, s8 press_type);

// A full-screen modal keyboard editing text (max_size characters, or a number up to
// max_size); ends with DONE (result 1) or Exit (result 0) and calls CallBack.
struct GuiObject *GUI_CreateKeyboard(struct guiKeyboard *keyboard, enum KeyboardType type,
                                     char *text, s32 max_size,
                                     guiKeyboardCallback CallBack, void *cb_data);
void GUI_DrawKeyboard(struct GuiObject *obj);
u8 GUI_TouchKeyboard(struct GuiObject *obj, struct guiPoint *coords, s8 press_type);
