// Pages whose modules are not built yet. Each opens with its header and nothing else;
// Exit returns to the menu it came from. A page module that lands deletes its lines here
// and in pending_pages.cpp and adds its own header to pages/pages.h.
#pragma once

void PAGE_ReverseInit(int page);
void PAGE_DrExpInit(int page);
void PAGE_CurvesEvent(void);
void PAGE_SubtrimInit(int page);
void PAGE_TravelAdjInit(int page);
void PAGE_TravelAdjExit(void);
void PAGE_ThroCurvesInit(int page);
void PAGE_PitCurvesInit(int page);
void PAGE_ThroHoldInit(int page);
void PAGE_GyroSenseInit(int page);
void PAGE_SwashInit(int page);
void PAGE_FailSafeInit(int page);
void PAGE_SwitchAssignInit(int page);
