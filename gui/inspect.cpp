// The read-only view of the screen objects.
#include "gui/inspect.h"
#include "gui/gui_internal.h"
#include <stdio.h>
#include <string.h>

// Describes a screen object as text by looking at its type and reading the matching widget record.
// GUI_ObjectText picks the source, a callback or a stored string, and append joins the pieces
// within the caller's buffer. Nothing is kept between calls, so callbacks are asked again each
// time. The kind name and the row objects come from the WidgetKind table instead.
const char *GUI_KindName(const struct GuiObject *obj) { return gui_kind(obj)->name; }

// Appends text to buf (len bytes, NUL-terminated), newlines as " / ".
static void append(char *buf, int len, const char *text)
{
    // A callback or title that yields null adds nothing.
    if (!text)
        return;
    int n = (int)strlen(buf);
    // One byte stays free for the NUL. Text that does not fit is cut, even inside a separator:
    // with len 8, "abcdef", a newline and "x" become "abcdef" and one space.
    for (; *text && n < len - 1; text++) {
        if (*text == '\n') {
            for (const char *s = " / "; *s && n < len - 1; s++)
                buf[n++] = *s;
        } else {
            buf[n++] = *text;
        }
    }
    buf[n] = 0;
}

// Walks one page starting at cur_pos. With 3 entries per page, cur_pos 4 and selected 5 the result
// reads "e4 | [e5] | e6".
static void listbox_text(const struct guiListbox *lb, char *buf, int len)
{
    for (int i = 0; i < lb->entries_per_page; i++) {
        int entry = lb->cur_pos + i;
        if (i)
            append(buf, len, " | ");
        if (entry == lb->selected)
            append(buf, len, "[");
        if (lb->string_cb)
            append(buf, len, lb->string_cb((u8)entry, lb->cb_data));
        if (entry == lb->selected)
            append(buf, len, "]");
    }
}

static s32 bar_value(const struct guiBarGraph *g)
{
    s32 v = g->CallBack ? g->CallBack(g->cb_data) : 0;
    // The value is held to the range: with min 0 and max 100, 130 reads as 100. A graph without a
    // CallBack starts from 0, so with min 10 it reads as 10.
    return v > g->max ? g->max : v < g->min ? g->min : v;
}

void GUI_ObjectText(struct GuiObject *obj, char *buf, int len)
{
    // With no room even for the NUL, buf is left untouched.
    if (len <= 0)
        return;
    // append finds its place with strlen, so buf must be a valid string first. This also gives ""
    // for kinds without a case below.
    buf[0] = 0;
    // Room for the longest 32-bit value, "-2147483648", which takes 12 bytes with its NUL.
    char num[16];
    switch (obj->type) {
    case TYPE_LABEL: {
        const struct guiLabel *l = (const struct guiLabel *)obj;
        // Without strCallback, cb_data is itself the string.
        append(buf, len, l->strCallback ? l->strCallback(obj, l->cb_data)
                                        : (const char *)l->cb_data);
        break;
    }
    case TYPE_BUTTON: {
        const struct guiButton *b = (const struct guiButton *)obj;
        append(buf, len, b->strCallback ? b->strCallback(obj, b->cb_data)
                                        : (const char *)b->cb_data);
        break;
    }
    case TYPE_TEXTSELECT: {
        const struct guiTextSelect *t = (const struct guiTextSelect *)obj;
        if (t->ValueCB)
            append(buf, len, t->ValueCB(obj, 0, t->cb_data));
        break;
    }
    case TYPE_DIALOG: {
        const struct guiDialog *d = (const struct guiDialog *)obj;
        append(buf, len, d->title);
        // Added even when the title is null, so the message still follows a separator.
        append(buf, len, " | ");
        append(buf, len, d->string_cb ? d->string_cb(obj, d->cbData)
                                      : (const char *)d->cbData);
        break;
    }
    case TYPE_LISTBOX: listbox_text((const struct guiListbox *)obj, buf, len); break;
    case TYPE_KEYBOARD: {
        const struct guiKeyboard *k = (const struct guiKeyboard *)obj;
        // the number pad and the digits-and-symbols layout are both "numbers"
        append(buf, len, k->layout != KEYBOARD_ALPHA ? "numbers"
                         : (k->kbflags & KB_CAPS) ? "upper" : "lower");
        append(buf, len, " ");
        append(buf, len, k->text);
        break;
    }
    case TYPE_BARGRAPH:
        snprintf(num, sizeof(num), "%d", (int)bar_value((const struct guiBarGraph *)obj));
        append(buf, len, num);
        break;
    case TYPE_IMAGE: append(buf, len, ((const struct guiImage *)obj)->file); break;
    default: break;
    }
}

struct GuiObject *GUI_RowObjects(struct GuiObject *obj)
{
    const struct WidgetKind *kind = gui_kind(obj);
    return kind->rows ? kind->rows(obj) : NULL;
}
