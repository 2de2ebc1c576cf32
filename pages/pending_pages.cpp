// Stand-ins for the pages not built yet (see pending_pages.h).
#include "pages/pages.h"

// Opening one of these pages shows only its title from the page table, through one shared routine
// that removes the old objects and installs a handler. That handler takes every button event it is
// given and acts only on Exit.
static u8 pending_action_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if ((flags & (BUTTON_PRESS | BUTTON_LONGPRESS)) && (buttons & CHAN_ButtonMask(BUT_EXIT)))
        PAGE_ChangeByID(PAGEID_MENU, -1);
    return 1;
}

static void pending_page(enum PageID id)
{
    PAGE_SetModal(0);
    PAGE_RemoveAllObjects();
    PAGE_SetActionCB(pending_action_cb);
    PAGE_ShowHeader(pages[id].pageName);
}

void PAGE_ReverseInit(int) { pending_page(PAGEID_REVERSE); }
void PAGE_DrExpInit(int) { pending_page(PAGEID_DREXP); }
// Empty, but the page table names it as the event of three pages: D/R & Exp and the two curve
// pages.
void PAGE_CurvesEvent(void) {}
void PAGE_SubtrimInit(int) { pending_page(PAGEID_SUBTRIM); }
void PAGE_TravelAdjInit(int) { pending_page(PAGEID_TRAVELADJ); }
void PAGE_TravelAdjExit(void) {}
void PAGE_ThroCurvesInit(int) { pending_page(PAGEID_THROCURVES); }
void PAGE_PitCurvesInit(int) { pending_page(PAGEID_PITCURVES); }
void PAGE_ThroHoldInit(int) { pending_page(PAGEID_THROHOLD); }
void PAGE_GyroSenseInit(int) { pending_page(PAGEID_GYROSENSE); }
void PAGE_SwashInit(int) { pending_page(PAGEID_SWASH); }
void PAGE_FailSafeInit(int) { pending_page(PAGEID_FAILSAFE); }
void PAGE_SwitchAssignInit(int) { pending_page(PAGEID_SWITCHASSIGN); }
