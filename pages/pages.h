// Page manager: the page table, page changes, the page's button dispatcher and periodic
// event, headers, quick pages, and the menus. Every page keeps its screen objects in its
// member of gui_objs and its state in its member of pagemem.
#pragma once
#include "core/common.h"
#include "gui/gui.h"
#include "pages/page_names.h"
#include "services/buttons.h"
// Each page's own records, one header per page (add yours here and below, one line each).
#include "pages/menus.h"
#include "pages/main_page.h"
#include "pages/dialogs.h"
#include "pages/small_pages.h"
#include "pages/toggle_select.h"
#include "pages/reorder_list.h"
#include "pages/model_setup.h"
#include "pages/model_load.h"
#include "pages/mixer_page.h"
#include "pages/std_pages.h"
#include "pages/tx_config.h"
#include "pages/timer_page.h"
#include "pages/trim_page.h"
#include "pages/telemetry_pages.h"
#include "pages/chan_monitor.h"
#include "pages/layout_edit.h"

enum PageID {
    PAGEID_MAIN, PAGEID_MENU, PAGEID_REVERSE, PAGEID_DREXP, PAGEID_SUBTRIM,
    PAGEID_TRAVELADJ, PAGEID_THROCURVES, PAGEID_PITCURVES, PAGEID_THROHOLD,
    PAGEID_GYROSENSE, PAGEID_SWASH, PAGEID_FAILSAFE, PAGEID_SWITCHASSIGN, PAGEID_MIXER,
    PAGEID_MODELCFG, PAGEID_TIMER, PAGEID_TELEMCFG, PAGEID_TRIM, PAGEID_MAINCFG,
    PAGEID_TXCFG, PAGEID_TELEMMON, PAGEID_CHANMON, PAGEID_USB, PAGEID_ABOUT,
    PAGEID_SPLASH, PAGEID_LAST
};

// One row of the page table. The page change installs action as the page's button
// handler and shows title as its header before init builds the page; the selected row of
// remember is kept from one visit to the next. Everything after pageName may be NULL.
struct page {
    void (*init)(int page);
    void (*event)(void);
    void (*exit)(void);
    const char *pageName;
    ButtonCallback action;
    const char *title;
    struct guiScrollable *remember;
};
extern const struct page pages[PAGEID_LAST];

// Screen object records of the current page: the one dialog every page's dialogs use,
// then one member per page.
struct gui_objs_t {
    struct guiDialog dialog;
    union {
        struct menu_obj menu;
        struct mainpage_obj mainpage;
        struct splash_obj splash;
        struct about_obj about;
        struct usb_obj usb;
        struct tglico_obj tglico;
        struct reorder_obj reorder;
        struct modelpage_obj modelpage;
        struct loadsave_obj loadsave;
        struct mixpage_obj mixpage;
        struct txconfig_obj txconfig;
        struct timer_obj timer;
        struct trim_obj trim;
        struct trimedit_obj trimedit;
        struct telemconfig_obj telemconfig;
        struct telemtest_obj telemtest;
        struct chantest_obj chantest;
        struct layout_obj layout;
        struct stdchan_obj stdchan;
        struct stdtravel_obj stdtravel;
        struct stdhold_obj stdhold;
        struct stdswitch_obj stdswitch;
        struct stdcurve_obj stdcurve;
        struct stddrexp_obj stddrexp;
        struct stdgyro_obj stdgyro;
        struct stdswash_obj stdswash;
    } u;
};
extern struct gui_objs_t gui_objs;

// State of the current page; only the current page's member means anything. Each
// member is named as its record.
union pagemem_t {
    struct menu_page menu_page;
    struct main_page main_page;
    struct tglico_page tglico_page;
    struct model_page model_page;
    struct loadsave_page loadsave_page;
    struct mixer_page mixer_page;
    struct txconfig_page txconfig_page;
    struct timer_page timer_page;
    struct trim_page trim_page;
    struct telemtest_page telemtest_page;
    struct chantest_page chantest_page;
    struct layout_page layout_page;
    struct std_page std_page;
};
extern union pagemem_t pagemem;

// Start-up: page dispatcher registered, splash page shown, labelDesc defaults set.
void PAGE_Init(void);
// Exit of the current page, all objects removed, init of page id with argument. Refused
// while the page is modal or a dialog is open.
void PAGE_ChangeByID(enum PageID id, int argument);
// Current page's periodic event (every 100 ms) and exit operation.
void PAGE_Event(void);
void PAGE_Exit(void);
// Nonzero forbids page changes; gives the previous value.
int PAGE_SetModal(int modal);
int PAGE_GetModal(void);
// The current page's own button handler (NULL removes it).
void PAGE_SetActionCB(ButtonCallback callback);
// Button handler of pages with no keys of their own: Exit goes back to the menu, releases
// are taken, other presses are left to the page's objects.
u8 PAGE_ExitToMenuCB(u32 buttons, u8 flags, void *data);
// Title label across the top.
void PAGE_ShowHeader(const char *title);
void PAGE_ShowHeaderWithHeight(const char *title, u8 font, u8 width, u8 height);
// Captions of a row: the default font, left in their box and centred up and down like the
// values beside them.
const struct LabelDesc *PAGE_CaptionStyle(void);
// Removes every object, clears gui_objs and ends a long press in progress.
void PAGE_RemoveAllObjects(void);
// A new screen of the current page: its button handler, whether it refuses page changes,
// no objects, and the title unless NULL. Editors and sub-screens open this way.
void PAGE_NewScreen(ButtonCallback action, int modal, const char *title);
// The current page built again as entering it builds it (table handler and title, the
// remembered row), without its exit: how its sub-screens come back to it.
void PAGE_Reopen(int argument);
// Keeps the row of the current page's remembered list before a sub-screen replaces it.
void PAGE_SaveRow(void);
// Long Up / Down cycles the quick pages (true when consumed).
u8 PAGE_QuickPage(u32 buttons, u8 flags, void *data);
void PAGE_ChangeQuick(int direction);
// 1: the first page a quick-page slot can name.
int PAGE_GetStartPage(void);
// Whether page id can be a quick page in the model's mixer mode.
int PAGE_IsValid(int id);
// Id of the page shown, and its name (the menu page: the title of the menu shown).
enum PageID PAGE_GetID(void);
// Whether the page manager runs (PAGE_Init was called).
u8 PAGE_Started(void);
const char *PAGE_ShownName(void);
// Telemetry availability: false with the reason written into str (at least 32 bytes).
int PAGE_TelemStateCheck(char *str, int size);

// Menu page (page 1): argument -1 keeps the menu shown last, 0 the main menu, 1 the
// model menu, 17 the transmitter menu.
void PAGE_MenuInit(int page);
void PAGE_MenuExit(void);
u8 PAGE_MenuAction(u32 buttons, u8 flags, void *data);

// For tests: forget every page's and the manager's state, as before PAGE_Init.
void PAGE_Reset(void);
// Console lines of the script's page view: "page: ID NAME" (the menu's title for the
// menu page, " (modal)" while page changes are refused), "selected: TEXT" for a selected
// label or button, then "dialog: TEXT" with the open system dialog's text on one line.
void PAGE_PrintState(void);
