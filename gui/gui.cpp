// The object core: the list, drawing and refresh, selection, the button handlers and the
// press dispatch.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "core/hardware.h"
#include "core/model.h"
#include "screen/lcd_draw.h"
#include <string.h>

// Keeps the screen's objects in one linked list, in creation order, and runs drawing, navigation
// and presses over it. The records belong to the callers; linking and removal just change pointers
// and flags. Changes are not drawn at once: they set OBJ_DIRTY or FullRedraw, and the next
// GUI_RefreshScreen paints them. Keys move objSELECTED, a press records its owner in objTOUCHED,
// and GUI_TouchRelease clears that before it runs the object's callback. A modal object cuts the
// list, so that walks for input begin at it and leave out what was created earlier.
struct GuiObject *objHEAD;
struct GuiObject *objSELECTED;
struct GuiObject *objTOUCHED;
struct GuiObject *objDIALOG;
struct GuiObject *objModalButton;
// 1 asks for a repaint after a removal, 2 for one that goes ahead even under an open dialog. While
// GUI_DrawScreen is drawing, 1 also tells GUI_DrawBackground that the screen is already cleared.
u8 FullRedraw;  // 0, 1 or 2
void (*select_notify)(struct GuiObject *obj);
struct ButtonAction button_action;
struct ButtonAction button_modalaction;

#define NAV_BUTTONS                                                                       \
    (CHAN_ButtonMask(BUT_LEFT) | CHAN_ButtonMask(BUT_RIGHT) | CHAN_ButtonMask(BUT_DOWN) |  \
     CHAN_ButtonMask(BUT_UP) | CHAN_ButtonMask(BUT_ENTER) | CHAN_ButtonMask(BUT_EXIT))

static u8 is_button(u32 buttons, int button) { return (buttons & CHAN_ButtonMask(button)) != 0; }

// Forgets the objects without touching their records, so their OBJ_IN_USE flags may stay set. That
// is why gui_prepare and GUI_RemoveObj look in the list as well.
void GUI_Reset(void)
{
    objHEAD = objSELECTED = objTOUCHED = objDIALOG = objModalButton = NULL;
    FullRedraw = 0;
    select_notify = NULL;
    // Both actions are unregistered while they still hold their contents, and zeroed afterwards.
    BUTTON_UnregisterCallback(&button_action);
    BUTTON_UnregisterCallback(&button_modalaction);
    memset(&button_action, 0, sizeof(button_action));
    memset(&button_modalaction, 0, sizeof(button_modalaction));
    GUI_ResetWidgets();
}

u8 gui_in_list(const struct GuiObject *head, const struct GuiObject *obj)
{
    for (const struct GuiObject *o = head; o; o = o->next)
        if (o == obj)
            return 1;
    return 0;
}

void gui_create(struct GuiObject *obj, size_t size, enum GuiType type, u8 flags, u16 x, u16 y,
                u16 w, u16 h)
{
    // A record created again while linked would link to itself; take it out first.
    if ((obj->flags & OBJ_IN_USE) && gui_in_list(objHEAD, obj))
        GUI_RemoveObj(obj);
    memset(obj, 0, size);
    obj->box = {x, y, w, h};
    obj->type = type;
    obj->flags = flags;
    connect_object(obj);
}

// Appending at the end makes creation order the drawing order, so a later object lies over an
// earlier one, and also the order of navigation and touch search.
void connect_object(struct GuiObject *obj)
{
    obj->next = NULL;
    obj->flags |= OBJ_IN_USE | OBJ_DIRTY;
    if (!objHEAD) {
        objHEAD = obj;
        return;
    }
    struct GuiObject *o = objHEAD;
    while (o != obj && o->next)
        o = o->next;
    if (o != obj)  // a cleared record still in the list is now its end, not a loop
        o->next = obj;
}

u8 gui_box_contains(const struct guiBox *box, const struct guiPoint *p)
{
    // Both edges count as inside: x 10 with width 5 accepts 10 to 15. A null point is outside.
    return p && p->x >= box->x && p->x <= box->x + box->width && p->y >= box->y &&
           p->y <= box->y + box->height;
}

void GUI_DrawBackground(u16 x, u16 y, u16 w, u16 h)
{
    if (w == 0 || h == 0)
        return;
    // During a full repaint the screen has already been cleared, so clearing single boxes is
    // skipped and just a request for the whole screen is carried out.
    if (FullRedraw) {
        if (w == LCD_WIDTH && h == LCD_HEIGHT)
            LCD_FillRect(x, y, w, h, 0);
        return;
    }
    if (objDIALOG)
        GUI_DialogDrawBackground(x, y, w, h);
    else
        LCD_FillRect(x, y, w, h, 0);
}

// An open dialog takes precedence; otherwise the first visible modal object in the list counts. A
// hidden one blocks nothing.
struct GuiObject *GUI_IsModal(void)
{
    if (objDIALOG)
        return objDIALOG;
    for (struct GuiObject *o = objHEAD; o; o = o->next)
        if ((o->flags & (OBJ_MODAL | OBJ_IN_USE | OBJ_HIDDEN)) == (OBJ_MODAL | OBJ_IN_USE))
            return o;
    return NULL;
}

static struct GuiObject *walk_start(void)
{
    struct GuiObject *modal = GUI_IsModal();
    return modal ? modal : objHEAD;
}

// What a removal must also undo, per kind: a dialog's modal keys and the objects it
// brought, a widget's own button handler, a scrollable's rows and scrollbar.
static void remove_dialog(struct GuiObject *obj)
{
    GUI_HandleModalButtons(0);
    if (obj->next)
        GUI_RemoveHierObjects(obj->next);
    objDIALOG = NULL;
}

static void remove_listbox(struct GuiObject *obj)
{
    BUTTON_UnregisterCallback(&((struct guiListbox *)obj)->action);
}

static void remove_keyboard(struct GuiObject *obj)
{
    BUTTON_UnregisterCallback(&((struct guiKeyboard *)obj)->action);
}

static void remove_scrollable(struct GuiObject *obj)
{
    GUI_RemoveScrollableObjs(obj);
    GUI_RemoveObj(&((struct guiScrollable *)obj)->scrollbar.header);
}

static void draw_listbox(struct GuiObject *obj) { GUI_DrawListbox(obj, 1); }

// A pressed button only looks pressed; its callback waits for the release.
static u8 touch_button(struct GuiObject *obj, struct guiPoint *coords, s8 press_type)
{
    (void)coords;
    (void)press_type;
    _GUI_Redraw(obj);
    return 1;
}

static void release_button(struct GuiObject *obj)
{
    struct guiButton *b = (struct guiButton *)obj;
    _GUI_Redraw(obj);
    if (b->CallBack)
        b->CallBack(obj, b->cb_data);
}

// The end of a press is a touch without a point.
static void release_touch(struct GuiObject *obj) { gui_kind(obj)->touch(obj, NULL, -1); }

// A label or an image takes a press only when it has something to call.
static u8 label_pressable(const struct GuiObject *obj)
{
    return ((const struct guiLabel *)obj)->pressCallback != NULL;
}

static u8 image_pressable(const struct GuiObject *obj)
{
    return ((const struct guiImage *)obj)->CallBack != NULL;
}

static struct GuiObject *scrollable_rows(const struct GuiObject *obj)
{
    return ((const struct guiScrollable *)obj)->head;
}

static u8 takes_press(const struct GuiObject *obj)
{
    const struct WidgetKind *kind = gui_kind(obj);
    return kind->touch && (!kind->pressable || kind->pressable(obj));
}

// The press lands on obj, unless another object is being pressed.
static u8 press_at(struct GuiObject *obj, struct guiPoint *p, u8 long_press)
{
    if (objTOUCHED && objTOUCHED != obj)
        return 0;
    objTOUCHED = obj;
    return gui_kind(obj)->touch(obj, p, (s8)long_press);
}

// Enter presses the object at its centre; Left and Right do nothing to it.
static u8 press_centre(struct GuiObject *obj, u32 button, u8 long_press)
{
    if (button != BUT_ENTER || (obj->flags & OBJ_HIDDEN) || !takes_press(obj))
        return 0;
    struct guiPoint p = {(u16)(obj->box.x + obj->box.width / 2),
                         (u16)(obj->box.y + obj->box.height / 2)};
    return press_at(obj, &p, long_press);
}

// Every key is a press at a point of the selector; it ends on the key's release.
static u8 press_textselect(struct GuiObject *obj, u32 button, u8 long_press)
{
    u8 taken = GUI_PressTextSelect(obj, button, long_press);
    objTOUCHED = obj;
    return taken;
}

static const struct WidgetKind kinds[] = {
    {TYPE_BUTTON, "button", GUI_DrawButton, NULL, press_centre, touch_button, release_button,
     NULL, NULL, 0},
    {TYPE_LABEL, "label", GUI_DrawLabel, NULL, press_centre, GUI_TouchLabel, release_touch,
     label_pressable, NULL, 0},
    {TYPE_IMAGE, "image", GUI_DrawImage, NULL, press_centre, GUI_TouchImage, release_touch,
     image_pressable, NULL, 0},
    {TYPE_DIALOG, "dialog", GUI_DrawDialog, remove_dialog, NULL, NULL, NULL, NULL, NULL, 0},
    {TYPE_XYGRAPH, "xygraph", GUI_DrawXYGraph, NULL, press_centre, GUI_TouchXYGraph, NULL, NULL,
     NULL, 0},
    {TYPE_BARGRAPH, "bargraph", GUI_DrawBarGraph, NULL, NULL, NULL, NULL, NULL, NULL, 0},
    {TYPE_TEXTSELECT, "textselect", GUI_DrawTextSelect, NULL, press_textselect,
     GUI_TouchTextSelect, release_touch, NULL, NULL, 0},
    {TYPE_LISTBOX, "listbox", draw_listbox, remove_listbox, press_centre, GUI_TouchListbox,
     NULL, NULL, NULL, 0},
    // Full screen and modal: it takes a press wherever the point lies.
    {TYPE_KEYBOARD, "keyboard", GUI_DrawKeyboard, remove_keyboard, press_centre,
     GUI_TouchKeyboard, release_touch, NULL, NULL, 1},
    {TYPE_SCROLLBAR, "scrollbar", GUI_DrawScrollbar, NULL, press_centre, GUI_TouchScrollbar,
     release_touch, NULL, NULL, 0},
    // A press at a point goes on to its rows; selected as a whole it has nothing to press.
    {TYPE_SCROLLABLE, "scrollable", GUI_DrawScrollable, remove_scrollable, NULL, NULL, NULL,
     NULL, scrollable_rows, 0},
    {TYPE_RECT, "rect", GUI_DrawRect, NULL, NULL, NULL, NULL, NULL, NULL, 0},
};

const struct WidgetKind *gui_kind(const struct GuiObject *obj)
{
    static const struct WidgetKind unknown = {0, "?", NULL, NULL, NULL, NULL, NULL, NULL,
                                              NULL, 0};
    for (const struct WidgetKind *k = kinds; k < kinds + sizeof(kinds) / sizeof(kinds[0]); k++)
        if (k->type == obj->type)
            return k;
    return &unknown;
}

void GUI_DrawObject(struct GuiObject *obj)
{
    const struct WidgetKind *kind = gui_kind(obj);
    if (kind->draw)
        kind->draw(obj);
    obj->flags &= ~OBJ_DIRTY;
}

void GUI_DrawObjects(void)
{
    for (struct GuiObject *o = objHEAD; o; o = o->next) {
        // The screen was cleared before, so a hidden object has nothing left to erase and its mark
        // can go.
        if (o->flags & OBJ_HIDDEN)
            o->flags &= ~OBJ_DIRTY;
        else
            GUI_DrawObject(o);
    }
}

// A removal never lowers a pending redraw: a page rebuilt under a dialog that opens before
// the next refresh still has to be drawn whole, or the old page's pixels stay around it.
void gui_ask_full_redraw(u8 level)
{
    if (FullRedraw < level)
        FullRedraw = level;
}

void GUI_DrawScreen(void)
{
    // Clearing comes before FullRedraw becomes 1, and the flag then stops the objects from
    // clearing their own boxes again.
    GUI_DrawBackground(0, 0, LCD_WIDTH, LCD_HEIGHT);
    FullRedraw = 1;
    GUI_DrawObjects();
    FullRedraw = 0;
}

void gui_refresh_list(struct GuiObject *head)
{
    struct GuiObject *modal = GUI_IsModal();
    if (FullRedraw) {
        if (!modal || modal->type != TYPE_DIALOG || FullRedraw == 2) {
            GUI_DrawScreen();
            return;
        }
        FullRedraw = 0;
    }
    struct GuiObject *start = head ? head : modal ? modal : objHEAD;
    for (struct GuiObject *o = start; o; o = o->next) {
        if ((o->flags & (OBJ_HIDDEN | OBJ_DIRTY)) == (OBJ_HIDDEN | OBJ_DIRTY)) {
            GUI_DrawBackground(o->box.x, o->box.y, o->box.width, o->box.height);
            o->flags &= ~OBJ_DIRTY;
        }
    }
    for (struct GuiObject *o = start; o; o = o->next) {
        if (o->flags & OBJ_HIDDEN)
            continue;
        const struct WidgetKind *kind = gui_kind(o);
        if (kind->rows) {
            struct GuiObject *rows = kind->rows(o);
            if (o->flags & OBJ_DIRTY)  // shown again: its rows are not on the screen
                for (struct GuiObject *r = rows; r; r = r->next)
                    r->flags |= OBJ_DIRTY;
            o->flags &= ~OBJ_DIRTY;
            if (rows)
                gui_refresh_list(rows);
            if (FullRedraw)
                return;  // a row callback rebuilt the screen's structure
        } else if (o->flags & OBJ_DIRTY) {
            if (o->flags & OBJ_TRANSPARENT)
                GUI_DrawBackground(o->box.x, o->box.y, o->box.width, o->box.height);
            GUI_DrawObject(o);
        }
    }
}

void GUI_RefreshScreen(void) { gui_refresh_list(NULL); }

void GUI_RemoveObj(struct GuiObject *obj)
{
    if (!obj)
        return;
    if (!gui_in_list(objHEAD, obj)) {
        obj->flags &= ~OBJ_IN_USE;
        return;
    }
    const struct WidgetKind *kind = gui_kind(obj);
    if (kind->remove)
        kind->remove(obj);
    if (obj == objTOUCHED)
        objTOUCHED = NULL;
    if (obj == objSELECTED)
        objSELECTED = NULL;
    obj->flags &= ~OBJ_IN_USE;
    if (objHEAD == obj) {
        objHEAD = obj->next;
    } else {
        for (struct GuiObject *o = objHEAD; o; o = o->next) {
            if (o->next == obj) {
                o->next = obj->next;
                break;
            }
        }
    }
    obj->next = NULL;
    gui_ask_full_redraw(objHEAD ? 1 : 2);
}

void GUI_RemoveHierObjects(struct GuiObject *obj)
{
    if (obj == objHEAD) {
        GUI_RemoveAllObjects();
        return;
    }
    for (struct GuiObject *o = objHEAD; o; o = o->next) {
        if (o->next == obj) {
            while (o->next)
                GUI_RemoveObj(o->next);
            gui_ask_full_redraw(1);
            return;
        }
    }
}

void GUI_RemoveAllObjects(void)
{
    // Starts from the head each time for the same reason: one removal can take several objects.
    while (objHEAD)
        GUI_RemoveObj(objHEAD);
    FullRedraw = 2;
}

void GUI_SetHidden(struct GuiObject *obj, u8 hidden)
{
    // The double negation compares as yes or no, so any nonzero hidden counts as 1. An unchanged
    // state causes no redraw.
    if (!obj || !!(obj->flags & OBJ_HIDDEN) == !!hidden)
        return;
    if (hidden)
        obj->flags |= OBJ_HIDDEN;
    else
        obj->flags &= ~OBJ_HIDDEN;
    // The mark is needed both ways: the next refresh erases an object just hidden and draws one
    // just shown.
    obj->flags |= OBJ_DIRTY;
}

void _GUI_Redraw(struct GuiObject *obj)
{
    if (obj)
        obj->flags |= OBJ_DIRTY;
}

void GUI_RedrawAllObjects(void) { FullRedraw = 2; }
u8 GUI_ObjectNeedsRedraw(struct GuiObject *obj) { return (obj->flags & OBJ_DIRTY) ? 1 : 0; }
u8 GUI_IsEmpty(void) { return objHEAD == NULL; }

struct GuiObject *GUI_GetSelected(void) { return objSELECTED; }

// Unlike GUI_SetSelected this accepts null, which clears the selection. Both the old and the new
// object are redrawn, as both change their look.
static void change_selection(struct GuiObject *obj)
{
    _GUI_Redraw(objSELECTED);
    objSELECTED = obj;
    _GUI_Redraw(obj);
    if (select_notify)
        select_notify(obj);
}

// On the screen: in the list or among a scrollable's rows. Compares addresses only, so a
// pointer kept from a page that is gone is safe to ask about.
static u8 is_linked(const struct GuiObject *obj)
{
    return gui_in_list(objHEAD, obj) || GUI_FindScrollableParent((struct GuiObject *)obj);
}

void GUI_SetSelected(struct GuiObject *obj)
{
    // A pointer kept across a rebuild may point into another page's records now.
    if (!obj || !is_linked(obj))
        return;
    if (obj != objSELECTED)
        _GUI_Redraw(objSELECTED);
    objSELECTED = obj;
    _GUI_Redraw(obj);
    if (select_notify)
        select_notify(obj);
}

void GUI_Select1stSelectableObj(void)
{
    for (struct GuiObject *o = objHEAD; o; o = o->next) {
        if (o->flags & OBJ_SELECTABLE) {
            GUI_SetSelected(o);
            return;
        }
    }
}

void GUI_SetSelectable(struct GuiObject *obj, u8 selectable)
{
    if (selectable) {
        obj->flags |= OBJ_SELECTABLE;
        return;
    }
    obj->flags &= ~OBJ_SELECTABLE;
    // An object that can no longer be selected must not stay selected, or the keys would still act
    // on it. select_notify is not called here.
    if (obj == objSELECTED) {
        _GUI_Redraw(obj);
        objSELECTED = NULL;
    }
}

u8 GUI_IsSelectable(struct GuiObject *obj) { return (obj->flags & OBJ_SELECTABLE) ? 1 : 0; }
void GUI_SelectionNotify(void (*notify_cb)(struct GuiObject *obj)) { select_notify = notify_cb; }

u8 gui_can_select(const struct GuiObject *o)
{
    return (o->flags & (OBJ_HIDDEN | OBJ_SELECTABLE)) == OBJ_SELECTABLE;
}

struct GuiObject *GUI_GetNextSelectable(struct GuiObject *obj)
{
    if (!objHEAD)
        return NULL;
    if (obj && (obj->flags & OBJ_IN_SCROLLABLE)) {
        struct guiScrollable *s = GUI_FindScrollableParent(obj);
        if (s) {
            struct GuiObject *n = GUI_ScrollableGetNextSelectable(s, obj);
            if (n != &s->header)
                return n;
            obj = &s->header;
        }
    }
    for (struct GuiObject *o = obj ? obj->next : walk_start(); o; o = o->next) {
        if (!gui_can_select(o))
            continue;
        if (o->type == TYPE_SCROLLABLE)
            return GUI_ScrollableGetNextSelectable((struct guiScrollable *)o, NULL);
        return o;
    }
    return obj ? GUI_GetNextSelectable(NULL) : NULL;
}

struct GuiObject *GUI_GetPrevSelectable(struct GuiObject *obj)
{
    if (obj && (obj->flags & OBJ_IN_SCROLLABLE)) {
        struct guiScrollable *s = GUI_FindScrollableParent(obj);
        if (s) {
            struct GuiObject *n = GUI_ScrollableGetPrevSelectable(s, obj);
            if (n != &s->header)
                return n;
            obj = &s->header;
        }
    }
    struct GuiObject *found = NULL;
    struct GuiObject *o = walk_start();
    for (; o && o != obj; o = o->next)
        if (gui_can_select(o))
            found = o;
    if (obj && o == obj && !found)
        for (o = obj->next; o; o = o->next)
            if (gui_can_select(o))
                found = o;
    if (!found)
        found = obj;
    if (found && found->type == TYPE_SCROLLABLE)
        return GUI_ScrollableGetPrevSelectable((struct guiScrollable *)found, NULL);
    return found;
}

// Moves the selection to what navigation found, when it differs; null (the selected row
// object can no longer be selected) clears it, so the next press starts afresh.
static u8 move_selection(struct GuiObject *obj, u8 modal)
{
    if (obj != objSELECTED) {
        change_selection(obj);
        return 1;
    }
    return modal;
}

static u8 handle_release(u32 button, u8 flags, u8 modal)
{
    // Any press ends here, also one on an object the selection has left while the key
    // was held: left standing it would refuse every later press.
    if (objTOUCHED &&
        (is_button(button, BUT_LEFT) || is_button(button, BUT_RIGHT) ||
         is_button(button, BUT_ENTER))) {
        GUI_TouchRelease();
        return 1;
    }
    // A key that was held long does not move the selection when it is let go.
    if (flags & BUTTON_HAD_LONGPRESS)
        return 0;
    // Up with nothing selected acts like Down, so either key begins at the first selectable
    // object.
    if (is_button(button, BUT_DOWN) || (is_button(button, BUT_UP) && !objSELECTED))
        return move_selection(GUI_GetNextSelectable(objSELECTED), modal);
    if (is_button(button, BUT_UP))
        return move_selection(GUI_GetPrevSelectable(objSELECTED), modal);
    if (is_button(button, BUT_EXIT) && objSELECTED) {
        // With a dialog open Exit counts as cancel; otherwise it just drops the selection.
        if (objDIALOG) {
            DialogClose((struct guiDialog *)objDIALOG, 0);
            return 1;
        }
        _GUI_Redraw(objSELECTED);
        objSELECTED = NULL;
        if (select_notify)
            select_notify(NULL);
        return 1;
    }
    return modal;
}

static u8 handle_buttons(u32 button, u8 flags, void *data)
{
    (void)data;
    u8 modal = GUI_IsModal() ? 1 : 0;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return handle_release(button, flags, modal);
    u8 long_press = (flags & BUTTON_LONGPRESS) ? 1 : 0;
    if (!objHEAD)
        return modal;
    if (is_button(button, BUT_DOWN) || is_button(button, BUT_UP) ||
        is_button(button, BUT_EXIT))
        return long_press ? modal : 1;
    if (is_button(button, BUT_ENTER) && long_press)
        return modal;
    if (!objSELECTED)
        return modal;
    if (objTOUCHED && objTOUCHED != objSELECTED)
        return 1;
    u8 (*press)(struct GuiObject *, u32, u8) = gui_kind(objSELECTED)->press;
    if (press)
        press(objSELECTED,
              is_button(button, BUT_ENTER) ? BUT_ENTER
              : is_button(button, BUT_RIGHT) ? BUT_RIGHT : BUT_LEFT,
              long_press);
    return 1;
}

void GUI_HandleButtons(u8 enable)
{
    if (enable)
        BUTTON_RegisterCallback(&button_action, NAV_BUTTONS,
                                BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS |
                                    BUTTON_PRIORITY,
                                handle_buttons, NULL);
    else
        BUTTON_UnregisterCallback(&button_action);
}

// Enter presses the selected dialog button, Exit objModalButton, Left and Right move
// between the buttons; the other buttons pass to the core's navigation.
static u8 _handle_modalbuttons_devo10(u32 button, u8 flags, void *data)
{
    (void)data;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (is_button(button, BUT_EXIT)) {
        objTOUCHED = objModalButton;
        GUI_TouchRelease();
        return 1;
    }
    if (is_button(button, BUT_ENTER)) {
        objTOUCHED = objSELECTED ? objSELECTED : objModalButton;
        GUI_TouchRelease();
        return 1;
    }
    // Left and Right step between the dialog's buttons like Up and Down (the core would
    // only press a selected widget that takes them); once per press, not on the repeats.
    const u8 sideways = is_button(button, BUT_LEFT) || is_button(button, BUT_RIGHT);
    if (sideways && (!objSELECTED || objSELECTED->type == TYPE_BUTTON)) {
        if (!(flags & BUTTON_LONGPRESS))
            move_selection(is_button(button, BUT_RIGHT) ? GUI_GetNextSelectable(objSELECTED)
                                                        : GUI_GetPrevSelectable(objSELECTED),
                           1);
        return 1;
    }
    return 0;
}

void GUI_HandleModalButtons(u8 enable)
{
    // The mask takes in all buttons, so this handler sees every key while a dialog is open.
    if (enable)
        BUTTON_RegisterCallback(&button_modalaction, 0xFFFFFFFF,
                                BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS |
                                    BUTTON_PRIORITY,
                                _handle_modalbuttons_devo10, NULL);
    else
        BUTTON_UnregisterCallback(&button_modalaction);
}

// The first object from o on that takes a press at p, looking into rows under the point.
static struct GuiObject *object_at(struct GuiObject *o, const struct guiPoint *p)
{
    for (; o; o = o->next) {
        const struct WidgetKind *kind = gui_kind(o);
        if ((o->flags & OBJ_HIDDEN) || !(kind->anywhere || gui_box_contains(&o->box, p)))
            continue;
        if (kind->rows)
            return object_at(kind->rows(o), p);
        if (takes_press(o))
            return o;
    }
    return NULL;
}

u8 GUI_CheckTouch(struct guiPoint *coords, u8 long_press)
{
    struct GuiObject *obj = object_at(walk_start(), coords);
    return obj ? press_at(obj, coords, long_press) : 0;
}

void GUI_TouchRelease(void)
{
    struct GuiObject *obj = objTOUCHED;
    if (!obj)
        return;
    // Cleared first: a press callback may close the dialog or build a new page.
    objTOUCHED = NULL;
    // A press that began before a dialog opened ends without effect: the page under the
    // dialog must not act (it could rebuild the screen and take the dialog with it).
    struct GuiObject *modal = GUI_IsModal();
    if (modal && !gui_in_list(modal, obj))
        return;
    const struct WidgetKind *kind = gui_kind(obj);
    if (kind->release)
        kind->release(obj);
}
