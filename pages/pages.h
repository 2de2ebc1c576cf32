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

// The page table, one row per page in the order of the ids (the quick-page slots store
// them): id, init, event, exit, name, the button handler the page change installs, the
// title it shows before init, the list whose selected row is kept from one visit to the
// next. Everything after the name may be NULL. Adding a page is one row here.
#define PAGE_TABLE(X) \
    /* Mixer and Main page config rebuild themselves from inside: no handler or title */          \
    X(MAIN, PAGE_MainInit, PAGE_MainEvent, NULL, "Main page", PAGE_MainAction, NULL, NULL)         \
    X(MENU, PAGE_MenuInit, NULL, PAGE_MenuExit, "", PAGE_MenuAction, NULL, NULL)                   \
    X(REVERSE, PAGE_ReverseInit, NULL, NULL, "Reverse", PAGE_ExitToMenuCB, "Reverse", NULL)        \
    X(DREXP, PAGE_DrExpInit, PAGE_CurvesEvent, NULL, "D/R & Exp", PAGE_ExitToMenuCB, NULL, NULL)   \
    X(SUBTRIM, PAGE_SubtrimInit, NULL, NULL, "Subtrim", PAGE_ExitToMenuCB, "Sub-trim", NULL)       \
    X(TRAVELADJ, PAGE_TravelAdjInit, NULL, NULL, "Travel adjust", PAGE_ExitToMenuCB, "",           \
        &gui_objs.u.stdtravel.scrollable)                                                          \
    /* the curve pages' header only above a group that fits its switch */                          \
    X(THROCURVES, PAGE_ThroCurvesInit, PAGE_CurvesEvent, NULL, "Throttle curves",                  \
        PAGE_ExitToMenuCB, NULL, NULL)                                                             \
    X(PITCURVES, PAGE_PitCurvesInit, PAGE_CurvesEvent, NULL, "Pitch curves", PAGE_ExitToMenuCB,    \
        NULL, NULL)                                                                                \
    X(THROHOLD, PAGE_ThroHoldInit, NULL, NULL, "Throttle hold", PAGE_ExitToMenuCB,                 \
        "Throttle hold", NULL)                                                                     \
    X(GYROSENSE, PAGE_GyroSenseInit, NULL, NULL, "Gyro sense", PAGE_ExitToMenuCB, NULL, NULL)      \
    X(SWASH, PAGE_SwashInit, NULL, NULL, "Swash", PAGE_ExitToMenuCB, "SwashType", NULL)            \
    X(FAILSAFE, PAGE_FailSafeInit, NULL, NULL, "Fail-safe", PAGE_ExitToMenuCB, "Fail-safe", NULL)  \
    X(SWITCHASSIGN, PAGE_SwitchAssignInit, NULL, NULL, "Switch assignment",                        \
        PAGE_SwitchAssignAction, "Press ENT to change", NULL)                                      \
    X(MIXER, PAGE_MixerInit, PAGE_MixerEvent, NULL, "Mixer", NULL, NULL, NULL)                     \
    X(MODELCFG, PAGE_ModelInit, NULL, NULL, "Model setup", PAGE_ExitToMenuCB, "Model setup",       \
        &gui_objs.u.modelpage.scrollable)                                                          \
    X(TIMER, PAGE_TimerInit, PAGE_TimerEvent, NULL, "Timers", PAGE_ExitToMenuCB, "Timers",         \
        &gui_objs.u.timer.scrollable)                                                              \
    /* the header only above the list: without telemetry the page is a message */                  \
    X(TELEMCFG, PAGE_TelemconfigInit, NULL, NULL, "Telemetry config", PAGE_ExitToMenuCB, NULL,     \
        &gui_objs.u.telemconfig.scrollable)                                                        \
    X(TRIM, PAGE_TrimInit, NULL, NULL, "Trims", PAGE_ExitToMenuCB, "Input",                        \
        &gui_objs.u.trim.scrollable)                                                               \
    X(MAINCFG, PAGE_MainLayoutInit, NULL, PAGE_MainLayoutExit, "Main page config", NULL, NULL,     \
        NULL)                                                                                      \
    X(TXCFG, PAGE_TxConfigureInit, PAGE_TxConfigureEvent, NULL, "Transmitter config",              \
        PAGE_ExitToMenuCB, "Configure", NULL)                                                      \
    /* Their titles come with what they redraw: a monitor's view, USB's text. */                   \
    X(TELEMMON, PAGE_TelemtestInit, PAGE_TelemtestEvent, NULL, "Telemetry monitor",                \
        PAGE_TelemtestAction, NULL, NULL)                                                          \
    X(CHANMON, PAGE_ChantestInit, PAGE_ChantestEvent, NULL, "Channel monitor",                     \
        PAGE_ChantestAction, NULL, NULL)                                                           \
    X(USB, PAGE_USBInit, NULL, PAGE_USBExit, "USB", PAGE_USBAction, NULL, NULL)                    \
    X(ABOUT, PAGE_AboutInit, NULL, NULL, "About " KESTRIX_NAME, PAGE_AboutAction,                  \
        "About " KESTRIX_NAME, NULL)                                                               \
    X(SPLASH, PAGE_SplashInit, PAGE_SplashEvent, NULL, "Welcome", PAGE_SplashAction, NULL, NULL)

enum PageID {
#define PAGE_ID(id, ...) PAGEID_##id,
    PAGE_TABLE(PAGE_ID)
#undef PAGE_ID
    PAGEID_LAST
};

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
