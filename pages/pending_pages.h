// Pages whose modules are not built yet. Each opens with its header and nothing else;
// Exit returns to the menu it came from. A page module that lands deletes its lines here
// and in pending_pages.cpp and adds its own header to pages/pages.h.
#pragma once

void PAGE_MixerInit(int page);
void PAGE_MixerEvent(void);
void PAGE_ModelInit(int page);
void PAGE_ModelEvent(void);
void PAGE_ModelExit(void);
void PAGE_TimerInit(int page);
void PAGE_TimerEvent(void);
void PAGE_TimerExit(void);
void PAGE_TelemconfigInit(int page);
void PAGE_TelemconfigEvent(void);
void PAGE_TelemconfigExit(void);
void PAGE_TrimInit(int page);
void PAGE_TrimEvent(void);
void PAGE_TrimExit(void);
void PAGE_MainLayoutInit(int page);
void PAGE_MainLayoutEvent(void);
void PAGE_MainLayoutExit(void);
void PAGE_TxConfigureInit(int page);
void PAGE_TxConfigureEvent(void);
void PAGE_TelemtestInit(int page);
void PAGE_TelemtestEvent(void);
void PAGE_ChantestInit(int page);
void PAGE_ChantestEvent(void);
void PAGE_ChantestExit(void);
