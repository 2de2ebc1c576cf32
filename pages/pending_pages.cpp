// Stand-ins for the pages not built yet (see pending_pages.h).
#include "pages/pages.h"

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

void PAGE_MixerInit(int) { pending_page(PAGEID_MIXER); }
void PAGE_MixerEvent(void) {}
void PAGE_ModelInit(int) { pending_page(PAGEID_MODELCFG); }
void PAGE_ModelEvent(void) {}
void PAGE_ModelExit(void) {}
void PAGE_TimerInit(int) { pending_page(PAGEID_TIMER); }
void PAGE_TimerEvent(void) {}
void PAGE_TimerExit(void) {}
void PAGE_TelemconfigInit(int) { pending_page(PAGEID_TELEMCFG); }
void PAGE_TelemconfigEvent(void) {}
void PAGE_TelemconfigExit(void) {}
void PAGE_TrimInit(int) { pending_page(PAGEID_TRIM); }
void PAGE_TrimEvent(void) {}
void PAGE_TrimExit(void) {}
void PAGE_MainLayoutInit(int) { pending_page(PAGEID_MAINCFG); }
void PAGE_MainLayoutEvent(void) {}
void PAGE_MainLayoutExit(void) {}
void PAGE_TxConfigureInit(int) { pending_page(PAGEID_TXCFG); }
void PAGE_TxConfigureEvent(void) {}
void PAGE_TelemtestInit(int) { pending_page(PAGEID_TELEMMON); }
void PAGE_TelemtestEvent(void) {}
void PAGE_ChantestInit(int) { pending_page(PAGEID_CHANMON); }
void PAGE_ChantestEvent(void) {}
void PAGE_ChantestExit(void) {}
