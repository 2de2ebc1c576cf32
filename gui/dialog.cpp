// The dialog: a framed message over the page with up to two buttons; modal while open.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "screen/font.h"
#include "screen/lcd_draw.h"

// Shows a message with up to two buttons and reports the answer once. GUI_CreateDialog links the
// dialog, adds its buttons and moves the selection to them; a press reaches DialogClose, which
// removes the dialog and then runs the callback with 1 for Ok or Yes and 0 for Cancel or No. The
// text is fetched again at each draw, and txtbox remembers where the last one stood so that it can
// be erased.
#define TEXT_MARGIN 10  // message's left margin inside the frame

static const char *ok_text(struct GuiObject *, const void *) { return "Ok"; }
static const char *cancel_text(struct GuiObject *, const void *) { return "Cancel"; }
static const char *yes_text(struct GuiObject *, const void *) { return "Yes"; }
static const char *no_text(struct GuiObject *, const void *) { return "No"; }
static void ok_pressed(struct GuiObject *, const void *data)
{
    DialogClose((struct guiDialog *)data, 1);
}
static void cancel_pressed(struct GuiObject *, const void *data)
{
    DialogClose((struct guiDialog *)data, 0);
}

// yes_no names the buttons "Yes" and "No"; they answer as Ok and Cancel.
static struct GuiObject *add_button(struct guiButton *b, u16 x, u16 y, u8 ok,
                                    struct guiDialog *dialog, u8 yes_no = 0)
{
    static const guiStrCallback texts[2][2] = {{cancel_text, ok_text}, {no_text, yes_text}};
    guiStrCallback text = texts[yes_no ? 1 : 0][ok ? 1 : 0];
    // The dialog travels as the button's cb_data, which the press callbacks cast back. As a label
    // callback is set, it is never drawn as text.
    return GUI_CreateButton(b, x, y, 0, text, 0, ok ? ok_pressed : cancel_pressed, dialog);
}

struct GuiObject *GUI_CreateDialog(struct guiDialog *dialog, u16 x, u16 y, u16 width,
                                   u16 height, const char *title,
                                   guiDialogStrCallback string_cb,
                                   guiDialogCallback CallBack, enum DialogType dgType,
                                   void *data)
{
    // One dialog at a time: a new one replaces the open one (whose callback never runs).
    if (objDIALOG && objDIALOG != &dialog->header)
        GUI_RemoveObj(objDIALOG);
    struct GuiObject *obj = &dialog->header;
    gui_create(obj, sizeof(*dialog), TYPE_DIALOG, OBJ_MODAL, x, y, width, height);
    dialog->title = title;
    dialog->string_cb = string_cb;
    dialog->CallBack = CallBack;
    dialog->cbData = data;
    // Height 0 tells GUI_DrawDialog that the frame has not been drawn yet.
    dialog->txtbox = {(u16)(x + TEXT_MARGIN), 0, 0, 0};

    const u16 bw = GUI_ButtonWidth(0);
    // One line stays free below the buttons for the frame: y 5 and height 54 give 5 + 54 - 15 - 1
    // = 43.
    const u16 row = y + height - GUI_ButtonHeight(0) - 1;
    struct GuiObject *last = NULL;
    switch (dgType) {
    case dtOkCancel:
    case dtYesNo:
        // The pair meets at the middle: in a width of 124 the first starts at x + 25 and ends
        // where the second begins, at x + 62.
        add_button(&dialog->but1, x + (width - 2 * bw) / 2, row, 1, dialog, dgType == dtYesNo);
        last = add_button(&dialog->but2, x + width / 2, row, 0, dialog, dgType == dtYesNo);
        break;
    case dtOk:
    case dtCancel:
        last = add_button(&dialog->but1, x + (width - bw) / 2, row, dgType == dtOk, dialog);
        break;
    default: break;
    }
    objDIALOG = obj;
    GUI_HandleModalButtons(1);
    // With two buttons this is the second, so Cancel or No is selected at first; a type without
    // buttons leaves nothing selected.
    objSELECTED = last;
    objModalButton = last;
    return obj;
}

void GUI_DialogDrawBackground(u16 x, u16 y, u16 w, u16 h)
{
    LCD_FillRoundRect(x, y, w, h, gui_radius(3, w, h), 0);
}

void GUI_DrawDialog(struct GuiObject *obj)
{
    struct guiDialog *dialog = (struct guiDialog *)obj;
    const struct guiBox *b = &obj->box;
    // The frame also after the screen was cleared under a standing dialog.
    if (dialog->txtbox.height == 0 || FullRedraw) {
        LCD_FillRect(b->x, b->y, b->width, b->height, 0);
        LCD_DrawRoundRect(b->x, b->y, b->width, b->height, gui_radius(3, b->width, b->height),
                          1);
        LCD_DrawRoundRect(b->x + 1, b->y + 1, b->width - 2, b->height - 2,
                          gui_radius(3, b->width - 2, b->height - 2), 1);
    } else if (dialog->txtbox.width) {
        // Must come before the new text is measured, since txtbox still holds the old text's area;
        // the frame is left alone.
        GUI_DialogDrawBackground(dialog->txtbox.x, dialog->txtbox.y, dialog->txtbox.width,
                                 dialog->txtbox.height);
    }
    const char *text = dialog->string_cb ? dialog->string_cb(obj, dialog->cbData)
                                         : (const char *)dialog->cbData;
    if (!text)
        text = "";
    const struct LabelDesc *style = &Display.styles[STYLE_DIALOGBODY];
    LCD_SetFont(style->font);
    LCD_SetFontColor(style->font_color);
    LCD_GetStringDimensions((const u8 *)text, &dialog->txtbox.width, &dialog->txtbox.height);
    // Centres the text in the space above the buttons: height 54 with text 20 high gives b->y +
    // (54 - 20 - 15) / 2 = b->y + 9. Text too tall for that space would start above the frame, so
    // it is held at the top edge.
    int ty = b->y + (b->height - dialog->txtbox.height - GUI_ButtonHeight(0)) / 2;
    dialog->txtbox.y = ty < b->y ? b->y : ty;
    LCD_PrintStringXY(dialog->txtbox.x, dialog->txtbox.y, text);
}

void DialogClose(struct guiDialog *dialog, u8 result)
{
    if (!(dialog->header.flags & OBJ_IN_USE))
        return;  // closed already: the callback runs once
    // Taken before the removal, so that the call below does not depend on the record afterwards.
    guiDialogCallback cb = dialog->CallBack;
    // Without a string_cb cbData is the message text, not the caller's data, so the callback gets
    // NULL.
    void *data = dialog->string_cb ? dialog->cbData : NULL;
    // Removed before the callback runs, so a dialog which the callback opens, even in this same
    // record, is not taken down here.
    GUI_RemoveObj(&dialog->header);
    if (cb)
        cb(result, data);
}
