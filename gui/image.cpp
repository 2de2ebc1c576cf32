// Images: a window of a 16-bit BMP file, optionally pressable.
#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "core/util.h"
#include "screen/bmp.h"
#include "screen/lcd_draw.h"
#include <string.h>

// Keeps a path and an offset into a picture file and paints that window into the object's box.
// Creation and GUI_ChangeImage store the path's checksum beside the pointer, so a caller that
// rewrites the same buffer with another name is noticed. Both also refresh the transparency flag
// from the new file, and drawing passes the path on again each time. The path is not copied here,
// so its buffer must outlive the image.
static u32 path_crc(const char *file) { return file ? Crc(file, (int)strlen(file)) : 0; }

static void set_transparency(struct guiImage *image)
{
    // Clearing matters as much as setting, since an image may change from a transparent file to an
    // opaque one. A null file counts as opaque.
    if (image->file && LCD_ImageIsTransparent(image->file))
        image->header.flags |= OBJ_TRANSPARENT;
    else
        image->header.flags &= ~OBJ_TRANSPARENT;
}

struct GuiObject *GUI_CreateImageOffset(struct guiImage *image, u16 x, u16 y, u16 width,
                                        u16 height, u16 x_off, u16 y_off, const char *file,
                                        guiPressCallback CallBack, const void *cb_data)
{
    struct GuiObject *obj = &image->header;
    // This clears the record, so the fields are filled in afterwards. Without a CallBack the image
    // cannot be selected.
    gui_create(obj, sizeof(*image), TYPE_IMAGE, CallBack ? OBJ_SELECTABLE : 0, x, y, width,
               height);
    image->file = file;
    image->x_off = x_off;
    image->y_off = y_off;
    image->CallBack = CallBack;
    image->cb_data = cb_data;
    image->crc = path_crc(file);
    set_transparency(image);
    return obj;
}

void GUI_DrawImage(struct GuiObject *obj)
{
    struct guiImage *image = (struct guiImage *)obj;
    const struct guiBox *b = &obj->box;
    // one pixel around the box, cut at the screen's top and left edges
    int x0 = b->x ? b->x - 1 : 0, y0 = b->y ? b->y - 1 : 0;
    // With x 10 and width 20 this gives x0 9 and w 22. At x 0 there is no left margin, so w is 21.
    int w = b->x + b->width + 1 - x0, h = b->y + b->height + 1 - y0;
    // The extra pixel wipes a selection frame left by an earlier draw.
    GUI_DrawBackground(x0, y0, w, h);
    if (image->file)
        LCD_DrawWindowedImageFromFile(b->x, b->y, image->file, b->width, b->height,
                                      image->x_off, image->y_off);
    if (obj == objSELECTED)
        LCD_DrawRect(b->x - 1, b->y - 1, b->width + 2, b->height + 2, 1);
}

u8 GUI_TouchImage(struct GuiObject *obj, struct guiPoint *coords, s8 press_type)
{
    (void)coords;
    struct guiImage *image = (struct guiImage *)obj;
    if (image->CallBack)
        image->CallBack(obj, press_type, image->cb_data);
    return 1;
}

void GUI_ChangeImage(struct guiImage *image, const char *file, u16 x_off, u16 y_off)
{
    u32 crc = path_crc(file);
    // The same text in another buffer still counts as a change and redraws.
    if (file == image->file && crc == image->crc && x_off == image->x_off &&
        y_off == image->y_off)
        return;
    image->file = file;
    image->crc = crc;
    image->x_off = x_off;
    image->y_off = y_off;
    set_transparency(image);
    _GUI_Redraw(&image->header);
}
