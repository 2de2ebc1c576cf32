// The file chooser over the Model setup page and the layout editor: a list of models,
// templates or layouts, or a picture selector with a preview.
#include "pages/model_load.h"
#include "config/display.h"
#include "config/ini.h"
#include "config/layout.h"
#include "config/model.h"
#include "config/tx.h"
#include "core/hardware.h"
#include "mixer/mixer.h"
#include "pages/pages.h"
#include "protocol/protocol.h"
#include "services/buttons.h"
#include <stdio.h>
#include <string.h>
#include <strings.h>

// Lets the user pick a model, template, layout or model picture and then acts on the choice.
// MODELPage_ShowLoadSave sets the mode, counts the entries and builds either a list box or a
// picture selector. Their callbacks turn a position into text through entry_text and keep the
// 1-based choice in loadmem->selected, and a press runs apply, which acts by mode and closes the
// page. File names are not stored: they are found again by scanning the directory, and the result
// passes through the shared buffer loadmem->text.
#define DEFAULT_FONT (Display.styles[STYLE_DEFAULT])
#define TINY_FONT (Display.styles[STYLE_TINY])
#define objs (&gui_objs.u.loadsave)
#define loadmem (&pagemem.loadsave_page)

#define DIR_NAME_LEN 13  // FS_ReadDir names: 12 characters and the terminator

static u8 load_save;  // enum LoadSaveMode of the page shown

// Indexed by the mode, so the order must follow enum LoadSaveMode.
static const char *const headers[] = {
    "Press ENT to load", "Press ENT to copy to", "Press ENT to load", "Press ENT to load", NULL,
};

static int model_file_exists(int n)
{
    char file[24];
    CONFIG_ModelFile(file, (u8)n);
    return FS_Exists(file);  // one that cannot be read is listed too, as "NONE"
}

// Counting stops at the first missing number: with files 1, 2 and 4 the result is 2, and model 4
// is not listed.
int MODELPAGE_ModelCount(void)
{
    int n = 0;
    while (n < LOADSAVE_MAX_MODELS && model_file_exists(n + 1))
        n++;
    return n;
}

static int has_extension(const char *name, const char *ext)
{
    size_t n = strlen(name);
    // ext must be four characters long, dot included. The length test keeps the pointer from going
    // before the start of a short name.
    return n >= 4 && !strcasecmp(name + n - 4, ext);
}

// Entries of dir ending in ext; when name is given and found, selected becomes its
// 1-based position.
static int count_files(const char *dir, const char *ext, const char *name)
{
    char entry[DIR_NAME_LEN];
    int count = 0;
    if (!FS_OpenDir(dir))
        return 0;
    while (FS_ReadDir(entry)) {
        if (!has_extension(entry, ext))
            continue;
        count++;
        // Without a match selected keeps its value, so callers set a default before the call.
        if (name && !strncasecmp(entry, name, DIR_NAME_LEN))
            loadmem->selected = (u16)count;
    }
    FS_CloseDir();
    return count;
}

// text = prefix and the name of the index-th (0-based) entry of dir ending in ext.
static int get_idx_filename(const char *dir, const char *ext, int index, const char *prefix)
{
    char entry[DIR_NAME_LEN];
    int found = 0;
    if (!FS_OpenDir(dir))
        return 0;
    while (FS_ReadDir(entry)) {
        if (!has_extension(entry, ext))
            continue;
        // The index counts down on matching entries only, so it agrees with the positions from
        // count_files as long as the directory is read in the same order.
        if (index-- == 0) {
            snprintf(loadmem->text, sizeof(loadmem->text), "%s%s", prefix, entry);
            found = 1;
            break;
        }
    }
    FS_CloseDir();
    return found;
}

struct name_read {
    int number;
};

// Takes the first name or template key of the unnamed section, then stops the reader.
static int name_handler(void *user, const char *section, const char *name, const char *value)
{
    struct name_read *r = (struct name_read *)user;
    // Returning 1 lets the reader go on past keys in named sections and past other keys.
    if (section[0] || (strcasecmp(name, "name") && strcasecmp(name, "template")))
        return 1;
    // The number is the position in the list, which for a model among the layouts differs from its
    // file number.
    snprintf(loadmem->text, sizeof(loadmem->text), "%d: %.24s", r->number, value);
    return -1;
}

// "%d: NONE" unless the file opens and names itself.
static const char *file_entry_text(const char *path, int number)
{
    char file[sizeof(loadmem->text)];
    // The path may itself be in loadmem->text, as for templates, so it is copied before that
    // buffer is overwritten on the next line.
    snprintf(file, sizeof(file), "%s", path);
    // Written first as the fallback; name_handler replaces it if it meets a name.
    snprintf(loadmem->text, sizeof(loadmem->text), "%d: NONE", number);
    struct name_read r = {number};
    ini_parse(file, name_handler, &r);
    return loadmem->text;
}

static const char *model_entry_text(int number, int list_number)
{
    char file[24];
    CONFIG_ModelFile(file, (u8)number);
    return file_entry_text(file, list_number);
}

static const char *entry_text(int n)
{
    switch (load_save) {
    case LOADSAVE_ICON:
        if (n == 0)
            return "Default";
        // Position 0 is the default picture, so the files start one later.
        if (!get_idx_filename("modelico", ".bmp", n - 1, ""))
            return "Unknown";
        return loadmem->text;
    case LOADSAVE_TEMPLATE:
        // The directory is part of the text here because file_entry_text opens it as a path; apply
        // asks for the bare name.
        if (!get_idx_filename("template", ".ini", n, "template/"))
            return "Unknown";
        return file_entry_text(loadmem->text, n + 1);
    case LOADSAVE_LAYOUT:
        if (n < loadmem->layout_count) {
            if (!get_idx_filename("layout", ".ini", n, ""))
                return "Unknown";
            // Layout files carry no name of their own: the file names them.
            char name[DIR_NAME_LEN];
            // Kept apart from loadmem->text, which file_entry_text rewrites while the name is
            // still needed.
            snprintf(name, sizeof(name), "%.12s", loadmem->text);
            char path[sizeof(loadmem->text)];
            snprintf(path, sizeof(path), "layout/%s", name);
            file_entry_text(path, n + 1);
            if (strstr(loadmem->text, ": NONE")) {
                // Cuts off the extension; has_extension has already ensured at least four
                // characters.
                name[strlen(name) - 4] = '\0';
                snprintf(loadmem->text, sizeof(loadmem->text), "%d: %s", n + 1, name);
            }
            return loadmem->text;
        }
        // Models follow the layout files: with 3 layouts, n = 4 is model 2, shown as number 5.
        model_entry_text(n + 1 - loadmem->layout_count, n + 1);
        strncat(loadmem->text, "(M)", sizeof(loadmem->text) - strlen(loadmem->text) - 1);
        return loadmem->text;
    default:
        return model_entry_text(n + 1, n + 1);
    }
}

static void close_page(void)
{
    // Fetched before the page is taken down, so the call below does not depend on page state
    // afterwards.
    void (*return_page)(int) = loadmem->return_page;
    PAGE_SetModal(0);
    PAGE_RemoveAllObjects();
    if (return_page)
        return_page(-1);
}

// The model being left is saved when it changed; then the new one is read and its
// protocol started. A model whose changes could not be written stays.
static void load_model(int number)
{
    if (CONFIG_ModelChanged() && !CONFIG_SaveModelIfNeeded())
        return;
    // The old protocol is stopped before the model under it is replaced. The mixer is then set up
    // and the channels calculated for the new model before its protocol starts.
    PROTOCOL_DeInit();
    CONFIG_ReadModel((u8)number);
    CONFIG_SaveTxIfNeeded();
    MIXER_Init();
    MIXER_CalcChannels();
    PROTOCOL_Init(0);
}

static void apply(void)
{
    // A 1-based position, hence the sel - 1 wherever a directory index is needed.
    int sel = loadmem->selected;
    switch (load_save) {
    case LOADSAVE_LOAD:
        load_model(sel);
        break;
    case LOADSAVE_COPY:
        if (CONFIG_WriteModel((u8)sel))  // else the copy would be read back as defaults
            CONFIG_ReadModel((u8)sel);
        break;
    case LOADSAVE_TEMPLATE:
        if (get_idx_filename("template", ".ini", sel - 1, ""))
            CONFIG_ReadTemplate(loadmem->text);
        break;
    case LOADSAVE_ICON:
        if (sel <= 1)
            Model.icon[0] = '\0';
        else
            snprintf(Model.icon, sizeof(Model.icon), "%s", loadmem->icon_path);
        break;
    case LOADSAVE_LAYOUT:
        // The same split as in entry_text: with 3 layout files, position 5 reads the layout out of
        // model 2.
        if (sel > loadmem->layout_count) {
            char file[24];
            CONFIG_ReadLayout(CONFIG_ModelFile(file, (u8)(sel - loadmem->layout_count)));
        } else if (get_idx_filename("layout", ".ini", sel - 1, "layout/")) {
            char path[sizeof(loadmem->text)];
            // A private copy, since loadmem->text is rewritten whenever an entry text is built.
            snprintf(path, sizeof(path), "%s", loadmem->text);
            CONFIG_ReadLayout(path);
        }
        break;
    }
    close_page();
}

/* ---- list modes ---- */

static const char *list_text_cb(u8 entry, void *data)
{
    (void)data;
    return entry_text(entry);
}

static void list_select_cb(struct GuiObject *obj, u16 entry, void *data)
{
    (void)obj;
    (void)data;
    // The list box counts from 0 and selected from 1.
    loadmem->selected = (u16)(entry + 1);
}

static void list_press_cb(struct GuiObject *obj, u16 entry, void *data)
{
    (void)obj;
    (void)data;
    if (entry >= loadmem->count)
        return;  // nothing highlighted yet, or an empty list
    loadmem->selected = (u16)(entry + 1);
    apply();
}

/* ---- picture mode ---- */

static void update_preview(void)
{
    if (loadmem->selected <= 1) {
        snprintf(loadmem->icon_path, sizeof(loadmem->icon_path), "%s", CONFIG_GetIcon((enum ModelType)loadmem->icon_type));
    } else if (get_idx_filename("modelico", ".bmp", loadmem->selected - 2, MODEL_ICON_PREFIX)) {
        snprintf(loadmem->icon_path, sizeof(loadmem->icon_path), "%.23s", loadmem->text);
    }
    GUI_ChangeImage(&objs->image, loadmem->icon_path, 0, 0);
}

static const char *icon_val_cb(struct GuiObject *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed;
    // The range starts at 1, so selected - 1 below is a valid position for entry_text.
    loadmem->selected = (u16)GUI_TextSelectHelper(loadmem->selected, 1, loadmem->count, (s8)dir, 1, 1, &changed);
    if (changed)
        update_preview();
    return entry_text(loadmem->selected - 1);
}

static void icon_press_cb(struct GuiObject *obj, void *data)
{
    (void)obj;
    (void)data;
    apply();
}

static u8 action_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if ((buttons & CHAN_ButtonMask(BUT_EXIT))) {
        close_page();
        return 1;
    }
    return 0;
}

void MODELPage_ShowLoadSave(int mode, void (*return_page)(int page))
{
    PAGE_NewScreen(action_cb, 1, headers[mode]);
    loadmem->return_page = return_page;
    // Must be set before the widgets are created, because entry_text chooses its source by it.
    load_save = (u8)mode;
    int count = 0;
    switch (mode) {
    case LOADSAVE_TEMPLATE:
        count = count_files("template", ".ini", NULL);
        loadmem->selected = 1;
        break;
    case LOADSAVE_ICON: {
        // The 0 stands for "no file matched". After the increment below, that becomes 1, the
        // default picture, and the k-th file becomes k + 1.
        loadmem->selected = 0;
        snprintf(loadmem->icon_path, sizeof(loadmem->icon_path), "%s", CONFIG_GetCurrentIcon());
        const char *own = NULL;
        if (Model.icon[0])
            own = strncmp(Model.icon, MODEL_ICON_PREFIX, strlen(MODEL_ICON_PREFIX))
                      ? Model.icon : Model.icon + strlen(MODEL_ICON_PREFIX);
        count = count_files("modelico", ".bmp", own) + 1;
        loadmem->selected++;
        break;
    }
    case LOADSAVE_LAYOUT:
        // The first entry is the fallback when default.ini is not among the layouts.
        loadmem->selected = 1;
        loadmem->layout_count = (u16)count_files("layout", ".ini", "default.ini");
        count = loadmem->layout_count + MODELPAGE_ModelCount();
        break;
    default:
        count = MODELPAGE_ModelCount();
        snprintf(loadmem->icon_path, sizeof(loadmem->icon_path), "%s", CONFIG_GetCurrentIcon());
        // For a copy nothing is preselected: 0 becomes -1 for the list box, so a target has to be
        // chosen first.
        loadmem->selected = mode == LOADSAVE_LOAD ? CONFIG_GetCurrentModel() : 0;
        // One free number after the last model, so that a copy can make a new model.
        if (mode == LOADSAVE_COPY && count < LOADSAVE_MAX_MODELS)
            count++;
        break;
    }
    loadmem->count = (u16)count;
    if (mode == LOADSAVE_ICON) {
        loadmem->icon_type = (u8)Model.type;
        GUI_CreateTextSelectPlate(&objs->ts, 10, 13, 108, 12, &DEFAULT_FONT, icon_press_cb, icon_val_cb, NULL);
        GUI_CreateImageOffset(&objs->image, 46, 27, 52, 36, 0, 0, loadmem->icon_path, NULL, NULL);
        GUI_SetSelected((struct GuiObject *)&objs->ts);
        return;
    }
    // The list box takes its count, and list_text_cb its entry, as a u8; a larger count would
    // wrap.
    if (count > 255)
        count = 255;
    // A choice past the end falls on the last entry: selected 9 of 5 gives index 4. An empty list
    // gives -1.
    int selected = loadmem->selected > count ? count - 1 : loadmem->selected - 1;
    GUI_CreateListBoxPlateText(&objs->listbox, 0, 13, LCD_WIDTH, 51, (u8)count, (s16)selected, &DEFAULT_FONT, 0,
                               list_text_cb, list_select_cb, list_press_cb, NULL);
    GUI_SetSelected((struct GuiObject *)&objs->listbox);
}

void LOADSAVE_Reset(void) { load_save = 0; }
