// Main-page layout section, layout files and template files.
#include "config/layout.h"
#include "config/ini.h"
#include "config/names.h"
#include "core/console.h"
#include "mixer/inputs.h"
#include "pages/page_names.h"
#include "services/timer.h"
#include <string.h>
#include <strings.h>

// Turns layout lines into entries of Model.pagecfg and Model.quickpage, and writes them back as
// text. On reading, layout_ini_handler gets one line at a time, hands quick-page keys to
// quickpage_key and puts an accepted element into the first free slot through create_element.
// Boxes, toggles and bars name their source in text, but the number kept in src is counted
// differently for each of these types, so a change to a conversion on the reading side needs the
// matching change in CONFIG_WriteLayout.
#define NUM_BOX_TELEM 9  // telemetry values a box can show (sources 5..13)

// The count is also the index of the first free slot, because a y of 0 marks an unused entry; used
// entries must therefore stand together from index 0.
static int element_count(void)
{
    int n = 0;
    while (n < NUM_ELEMS && Model.pagecfg[n].y)
        n++;
    return n;
}

void create_element(struct Element *element, int type, const s16 *values)
{
    s16 x = values[0] < 0 ? 0 : values[0] > 511 ? 511 : values[0];
    s16 y = values[1] < 0 ? 0 : values[1] > 511 ? 511 : values[1];
    memset(element, 0, sizeof(*element));
    element->x = (u32)x;
    element->y = (u32)y;
    element->type = (u32)type;
    element->src = (u8)values[5];
    for (int i = 0; i < 3; i++)
        element->extra[i] = (u8)values[2 + i];
}

static int quickpage_key(const char *section, const char *name, const char *value)
{
    // Only the one character after the prefix counts: "quickpage1" gives slot 0, and a bare
    // "quickpage" reads the terminating zero, which gives a negative slot and is refused.
    int slot = name[strlen(GUI_QUICKPAGE)] - '1';
    if (slot < 0 || slot >= NUM_QUICKPAGES) {
        CONSOLE_Printf("%s: Only %d quickpages are supported\n", section, NUM_QUICKPAGES);
        return 1;
    }
    for (int i = 0; i < PAGE_GetNumPages(); i++) {
        if (!mapstrcasecmp(PAGE_GetName(i), value)) {
            Model.quickpage[slot] = (u8)i;
            return 1;
        }
    }
    CONSOLE_Printf("%s: Unknown page '%s' for quickpage%d\n", section, value, slot + 1);
    return 1;
}

// In a box, 0 means nothing, 1 to 4 are the timers, 5 to 13 the telemetry values, and a channel is
// its source number plus one. box_source_file_name undoes this numbering, so the two must change
// together.
static u8 box_source(const char *section, const char *name)
{
    char buf[24];
    for (int i = 0; i < 4; i++)
        if (!mapstrcasecmp(TIMER_Name(buf, (u8)i), name))
            return (u8)(i + 1);
    int layout = CONFIG_ModelTelemLayout();
    for (int i = 1; i <= NUM_BOX_TELEM; i++) {
        const char *telem = CONFIG_TelemName(buf, i, layout);
        // A telemetry value without a name in this layout is skipped, or an empty source text
        // would match it.
        if (telem[0] && !mapstrcasecmp(telem, name))
            return (u8)(i + 4);
    }
    u8 src = get_source(section, name);
    return SRC_NUM(src) >= SRC_CH1 ? (u8)(src + 1) : 0;
}

static u8 toggle_source(const char *name)
{
    char buf[INPUT_NAME_LEN];
    for (unsigned i = 0; i <= NUM_SOURCES; i++)
        if (!mapstrcasecmp(INPUT_SourceNameAbbrevSwitchReal(buf, i), name))
            return (u8)i;
    return 0;
}

int layout_ini_handler(void *user, const char *section, const char *name, const char *value)
{
    (void)user;
    // This test comes before the section test, so quick pages count in whichever "gui-" section
    // they stand, while elements count only in [gui-128x64].
    if (!strncasecmp(name, GUI_QUICKPAGE, strlen(GUI_QUICKPAGE)))
        return quickpage_key(section, name, value);
    if (strcasecmp(section, SECTION_GUI))
        return 1;
    int idx = element_count();
    if (idx >= NUM_ELEMS) {
        CONSOLE_Printf("No free element available (max = %d)\n", NUM_ELEMS);
        return 1;
    }
    int type;
    for (type = 0; type < ELEM_LAST; type++)
        if (!mapstrcasecmp(GetElemName(type), name))
            break;
    if (type == ELEM_LAST)
        return 1;
    s16 values[6] = {0};
    const char *rest;
    // rest is left at the text behind the numbers: "10,20,name" gives a count of 2 and rest at the
    // name.
    int count = parse_int_list(value, values, 5, 2, &rest);
    if (count < 2) {
        CONSOLE_Printf("Could not parse coordinates from %s=%s\n", name, value);
        return 1;
    }
    switch (type) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX:
        if (count != 2)
            return 1;
        values[5] = box_source(section, rest);
        break;
    case ELEM_TOGGLE:
        if (count != 5)
            return 1;
        values[5] = toggle_source(rest);
        break;
    case ELEM_BAR:
        if (count != 2)
            return 1;
        {
            u8 src = get_source(section, rest);
            values[5] = SRC_NUM(src) >= SRC_CH1 ? (s16)(src - NUM_INPUTS) : 0;
        }
        break;
    case ELEM_VTRIM:
    case ELEM_HTRIM:
        // A trim line carries its source as a third number: "5,10,2" gives src 2, and the extra
        // values are then emptied.
        values[5] = values[2];
        values[2] = values[3] = values[4] = 0;
        break;
    default:  // Model: x and y only
        values[2] = values[3] = values[4] = 0;
        break;
    }
    create_element(&Model.pagecfg[idx], type, values);
    return 1;
}

u8 CONFIG_ReadLayout(const char *path)
{
    // Elements go behind the last used slot, so without this the new layout would be added to the
    // old one.
    memset(Model.pagecfg, 0, sizeof(Model.pagecfg));
    memset(Model.quickpage, 0, sizeof(Model.quickpage));
    if (CONFIG_IniParse(path, layout_ini_handler, NULL)) {
        CONSOLE_Printf("Failed to parse Layout file: %s\n", path);
        return 0;
    }
    return 1;
}

static const char *box_source_file_name(char *buf, int src)
{
    if (src == 0)
        return "None";
    if (src <= 4)
        return TIMER_Name(buf, (u8)(src - 1));
    if (src <= 4 + NUM_BOX_TELEM)
        return CONFIG_TelemName(buf, src - 4, CONFIG_ModelTelemLayout());
    return INPUT_SourceNameReal(buf, (unsigned)(src - 1));
}

void CONFIG_WriteLayout(FILE *fh)
{
    char buf[24];
    fprintf(fh, "[%s]\n", SECTION_GUI);
    for (int i = 0; i < NUM_ELEMS && Model.pagecfg[i].y; i++) {
        // The mark is replaced in a copy, so Model still has it after the save.
        struct Element elem = Model.pagecfg[i];
        if (elem.src == 0xFF)  // the layout editor's "Delete" mark (a save while it shows)
            elem.src = 0;
        const struct Element *e = &elem;
        const char *type = GetElemName(e->type);
        int x = e->x, y = e->y;
        switch (e->type) {
        case ELEM_SMALLBOX:
        case ELEM_BIGBOX:
            fprintf(fh, "%s=%d,%d,%s\n", type, x, y, box_source_file_name(buf, e->src));
            break;
        case ELEM_TOGGLE:
            // For a switch with two positions the third number is written as 0, whatever extra[2]
            // holds.
            fprintf(fh, "%s=%d,%d,%d,%d,%d,%s\n", type, x, y, e->extra[0], e->extra[1],
                    INPUT_NumSwitchPos(e->src) == 2 ? 0 : e->extra[2],
                    INPUT_SourceNameAbbrevSwitchReal(buf, e->src));
            break;
        case ELEM_BAR:
            fprintf(fh, "%s=%d,%d,%s\n", type, x, y, INPUT_SourceNameReal(buf, e->src + NUM_INPUTS));
            break;
        case ELEM_VTRIM:
        case ELEM_HTRIM:
            fprintf(fh, "%s=%d,%d,%d\n", type, x, y, e->src);
            break;
        case ELEM_MODELICO:
            fprintf(fh, "%s=%d,%d\n", type, x, y);
            break;
        default:
            break;
        }
    }
    for (int i = 0; i < NUM_QUICKPAGES; i++)
        if (Model.quickpage[i] > 1)  // 1 is the editor's "None", read back as 0: both empty
            fprintf(fh, "%s%d=%s\n", GUI_QUICKPAGE, i + 1, PAGE_GetName(Model.quickpage[i]));
}
