// The curve editor: a working copy of one mixer's curve with its graph, written back to
// the mixer only on Save.
#include "config/display.h"
#include "core/hardware.h"
#include "mixer/curves.h"
#include "pages/mixer_page.h"
#include "pages/pages.h"
#include "services/buttons.h"
#include "services/music.h"
#include <stdio.h>
#include <string.h>

// Edits a private copy of a curve held in pagemem. MIXPAGE_EditCurves takes the copy and notes the
// target curve and the parent callback, draw_editor builds the widgets, and their callbacks change
// the copy and redraw whatever depends on it. The graph callbacks read the same copy, so widgets
// exchange no values directly. The target changes only in write_back, reached from Save or a long
// press of ENT; EXIT just calls the parent. pointsel links the parts: it is the index of the point
// being edited, or SYMMETRIC for both sides of a two-sided curve.
#define DEFAULT_FONT (Display.styles[STYLE_DEFAULT])
#define TINY_FONT (Display.styles[STYLE_TINY])
#define objs (&gui_objs.u.mixpage.u.curve)
#define mixmem (&pagemem.mixer_page)

// One below the first index, so the selector can step from it to side 0. It is no valid index into
// points[]: code that reads or writes a value maps it to 0 first.
#define SYMMETRIC (-1)

// Relies on the point curve types being consecutive, from CURVE_3POINT up to CURVE_13POINT.
static int is_points(u8 type) { return type >= CURVE_3POINT && type <= CURVE_13POINT; }
static int has_sides(u8 type) { return type == CURVE_EXPO || type == CURVE_DEADBAND; }

static void draw_editor(void);

// The curve as shown: both sides equal while "Symmetric".
static struct Curve shown_curve(void)
{
    // Works on a local copy because choosing "Symmetric" does not touch points[1]. With sides 30
    // and 50 the graph then draws 30 on both, yet stepping back to "Neg" without a change or save
    // still finds 50.
    struct Curve c = mixmem->curve;
    if (has_sides(c.type) && mixmem->pointsel == SYMMETRIC)
        c.points[1] = c.points[0];
    return c;
}

static s16 graph_cb(s16 x, void *data)
{
    (void)data;
    struct Curve c = shown_curve();
    return CURVE_Evaluate(x, &c);
}

// Marks the selected point of a point curve.
static u8 point_cb(s16 *x, s16 *y, u8 pos, void *data)
{
    (void)data;
    // Only position 0 yields a mark, so at most one point is shown.
    if (pos != 0 || !is_points(mixmem->curve.type))
        return 0;
    // Points are spread evenly over the full width: of 5 points, index 1 lies at -CHAN_MAX_VALUE +
    // 2 * CHAN_MAX_VALUE / 4, halfway between left edge and centre. Multiplying before dividing
    // keeps the integer result exact enough, and a point curve has at least 3 points, so n - 1 is
    // not zero.
    int n = CURVE_NumPoints(&mixmem->curve);
    *x = (s16)(-CHAN_MAX_VALUE + 2 * CHAN_MAX_VALUE * mixmem->pointsel / (n - 1));
    *y = (s16)(mixmem->curve.points[mixmem->pointsel] * 100);
    return 1;
}

static u8 touch_cb(s16 x, s16 y, void *data)
{
    (void)data;
    int idx = mixmem->pointsel < 0 ? 0 : mixmem->pointsel;
    u8 t = mixmem->curve.type;
    // Point and two-sided curves take the height of the touch, the others its horizontal position.
    // The graph counts 100 units per percent, so on a point curve a touch at y = 4500 stores 45.
    int v = (is_points(t) || has_sides(t)) ? y / 100 : x / 100;
    mixmem->curve.points[idx] = (s8)v;
    if (mixmem->pointsel == SYMMETRIC)
        mixmem->curve.points[1] = mixmem->curve.points[0];
    GUI_Redraw((struct GuiObject *)&objs->value);
    return 1;
}

static void redraw_graph(void) { GUI_Redraw((struct GuiObject *)&objs->graph); }

static const char *name_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    if (is_points(mixmem->curve.type)) {
        u8 changed;
        u8 type = (u8)GUI_TextSelectHelper(mixmem->curve.type, CURVE_3POINT, CURVE_13POINT, (s8)dir, 1, 1, &changed);
        if (changed) {
            // The new type must be stored before the selection is checked, because CURVE_NumPoints
            // reads it from the curve. When 5 points shrink to 3, a selected index 4 becomes 2;
            // otherwise the mark would fall right of the graph. The point values themselves are
            // left as they were.
            mixmem->curve.type = type & 0x7f;
            if (mixmem->pointsel >= CURVE_NumPoints(&mixmem->curve))
                mixmem->pointsel = (s8)(CURVE_NumPoints(&mixmem->curve) - 1);
            GUI_Redraw((struct GuiObject *)&objs->point);
            GUI_Redraw((struct GuiObject *)&objs->value);
            redraw_graph();
        }
    }
    return CURVE_GetName(mixmem->tmpstr, &mixmem->curve);
}

static const char *smooth_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed;
    u8 smooth = (u8)GUI_TextSelectHelper(mixmem->curve.smooth, 0, 1, (s8)dir, 1, 1, &changed);
    if (changed) {
        mixmem->curve.smooth = smooth & 1;
        redraw_graph();
    }
    return mixmem->curve.smooth ? "Yes" : "No";
}

static void smooth_press_cb(struct GuiObject *obj, void *data)
{
    (void)data;
    // Flips the flag only; the "Yes" or "No" comes from smooth_cb.
    mixmem->curve.smooth ^= 1;
    GUI_Redraw(obj);
    redraw_graph();
}

static const char *pointsel_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed;
    if (has_sides(mixmem->curve.type)) {
        mixmem->pointsel = (s8)GUI_TextSelectHelper(mixmem->pointsel, SYMMETRIC, 1, (s8)dir, 1, 1, &changed);
        if (changed) {
            GUI_Redraw((struct GuiObject *)&objs->value);
            redraw_graph();
        }
        // Adding 1 turns the selection into an array index: -1 reads "Symmetric", 0 "Pos" and 1
        // "Neg".
        static const char *const sides[] = {"Symmetric", "Pos", "Neg"};
        return sides[mixmem->pointsel + 1];
    }
    mixmem->pointsel = (s8)GUI_TextSelectHelper(mixmem->pointsel, 0, CURVE_NumPoints(&mixmem->curve) - 1, (s8)dir, 1, 1, &changed);
    if (changed) {
        GUI_Redraw((struct GuiObject *)&objs->value);
        redraw_graph();
    }
    // Indexes count from 0, the screen from 1: index 2 is shown as point 3.
    snprintf(mixmem->tmpstr, sizeof(mixmem->tmpstr), "%d", mixmem->pointsel + 1);
    return mixmem->tmpstr;
}

static const char *value_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    int idx = mixmem->pointsel < 0 ? 0 : mixmem->pointsel;
    u8 changed;
    if (mixmem->curve.type == CURVE_DEADBAND) {
        // Deadband values are unsigned tenths kept in a signed byte: 250 is stored as -6, read
        // back through the u8 cast as 250 and shown as "25.0". Without that cast the upper half of
        // the range would come out negative.
        int v = GUI_TextSelectHelper((u8)mixmem->curve.points[idx], 0, 255, (s8)dir, 1, 5, &changed);
        mixmem->curve.points[idx] = (s8)(u8)v;
        snprintf(mixmem->tmpstr, sizeof(mixmem->tmpstr), "%d.%d", v / 10, v % 10);
    } else {
        int v = GUI_TextSelectHelper(mixmem->curve.points[idx], -100, 100, (s8)dir, 1, 5, &changed);
        mixmem->curve.points[idx] = (s8)v;
        snprintf(mixmem->tmpstr, sizeof(mixmem->tmpstr), "%d", v);
    }
    if (changed) {
        // Runs after the new value is in points[0], so that both sides are equal before the graph
        // is drawn.
        if (mixmem->pointsel == SYMMETRIC)
            mixmem->curve.points[1] = mixmem->curve.points[0];
        redraw_graph();
    }
    return mixmem->tmpstr;
}

static void write_back(void)
{
    // Choosing "Symmetric" alone leaves points[1] at its old value, so the sides are made equal
    // here, or the saved curve would differ from the graph.
    if (has_sides(mixmem->curve.type) && mixmem->pointsel == SYMMETRIC)
        mixmem->curve.points[1] = mixmem->curve.points[0];
    *mixmem->curveptr = mixmem->curve;
}

// The page that opened the editor builds its screen anew.
static void close_editor(void)
{
    if (mixmem->parent)
        mixmem->parent();
}

static void save_cb(struct GuiObject *obj, const void *data)
{
    (void)obj;
    (void)data;
    // Stored before the parent runs, so that the parent's new screen can already show the new
    // curve.
    write_back();
    close_editor();
}

static u8 curve_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    // Leaves without write_back: the edits in the copy are dropped.
    if (buttons & CHAN_ButtonMask(BUT_EXIT)) {
        close_editor();
        return 1;
    }
    if ((flags & BUTTON_LONGPRESS) && (buttons & CHAN_ButtonMask(BUT_ENTER))) {
        // Saves without leaving the editor. The copy goes to the mixer first, so
        // MIXPAGE_SaveMixers finds the new curve there; if that returns 0, the screen stays as it
        // is, but the curve has been written back.
        write_back();
        if (MIXPAGE_SaveMixers()) {
            MUSIC_Play(MUSIC_SAVING);
            BUTTON_InterruptLongPress();
            // Rebuilt so that the release of the long press presses nothing.
            struct GuiObject *sel = GUI_GetSelected();
            // The selection is read beforehand because draw_editor sets its own. The pointer stays
            // usable since the same widget records in gui_objs are filled again.
            draw_editor();
            if (sel)
                GUI_SetSelected(sel);
        }
        return 1;
    }
    return 0;
}

static void draw_editor(void)
{
    PAGE_NewScreen(curve_cb, 1, NULL);  // page changes stay refused, as in the mixer editor
    u8 t = mixmem->curve.type;
    struct LabelDesc desc = DEFAULT_FONT;
    desc.style = LABEL_CENTER;
    GUI_CreateTextSelectPlate(&objs->name, 0, 0, 60, 12, &desc, NULL, name_cb, NULL);
    if (!is_points(t))
        GUI_TextSelectEnable(&objs->name, 0);  // only point curves change their type here
    GUI_CreateButtonPlateText(&objs->save, 88, 0, 40, 12, &desc, NULL, 0, save_cb, "Save");
    GUI_CreateRect(&objs->line, 0, 12, LCD_WIDTH, 1, &desc);
    struct LabelDesc row = DEFAULT_FONT;
    row.style = LABEL_LEFT_ROW;
    int value_y = 26;
    if (is_points(t)) {
        GUI_CreateLabelBox(&objs->caption[0], 0, 13, 39, 12, &row, NULL, NULL, "Smooth");
        GUI_CreateTextSelectPlate(&objs->smooth, 39, 13, 35, 12, &row, smooth_press_cb, smooth_cb, NULL);
        GUI_CreateLabelBox(&objs->caption[1], 0, 26, 50, 12, &row, NULL, NULL, "Point");
        GUI_CreateTextSelectPlate(&objs->point, 50, 26, 24, 12, &TINY_FONT, NULL, pointsel_cb, NULL);
        value_y = 39;
    } else if (has_sides(t)) {
        GUI_CreateLabelBox(&objs->caption[1], 0, 13, 74, 12, &row, NULL, NULL, "Pos/Neg");
        GUI_CreateTextSelectPlate(&objs->point, 0, 26, 74, 12, &desc, NULL, pointsel_cb, NULL);
        value_y = 39;
    }
    GUI_CreateLabelBox(&objs->caption[2], 0, (u16)value_y, 74, 12, &row, NULL, NULL, "Value");
    GUI_CreateTextSelectPlate(&objs->value, 0, (u16)(value_y + 13), 74, 12, &desc, NULL, value_cb, NULL);
    GUI_CreateXYGraph(&objs->graph, 77, 13, 50, 50, -CHAN_MAX_VALUE, -CHAN_MAX_VALUE, CHAN_MAX_VALUE,
                      CHAN_MAX_VALUE, 0, 0, graph_cb, point_cb, touch_cb, NULL);
    // Without points or sides objs->point was not created, so the value field is selected instead.
    GUI_SetSelected(is_points(t) || has_sides(t) ? (struct GuiObject *)&objs->point : (struct GuiObject *)&objs->value);
}

// Returns 0 without touching the screen for a curve of type CURVE_NONE, otherwise 1 with the
// editor shown. The curve must outlive the editor, because write_back stores through the pointer
// kept here.
int MIXPAGE_EditCurves(struct Curve *curve, void (*parent)(void))
{
    if (curve->type == CURVE_NONE)
        return 0;
    GUI_SelectionNotify(NULL);
    mixmem->curve_open = 1;
    mixmem->parent = parent;
    mixmem->curve = *curve;
    mixmem->curveptr = curve;
    // Equal sides open as "Symmetric", so 40/40 is edited as one value, while 40/20 opens on
    // "Pos". The && binds tighter than the ?:, so other curve types start at point 0.
    mixmem->pointsel = has_sides(curve->type) && curve->points[0] == curve->points[1] ? SYMMETRIC : 0;
    draw_editor();
    return 1;
}
