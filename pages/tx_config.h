// "Transmitter config": stick mode, calibration, sounds, alarms, display and telemetry units.
#pragma once
#include "gui/gui.h"
#include "core/model.h"

#define TXCFG_ROWS_SHOWN 4  // rows of the list on screen at once

struct txconfig_obj {
    struct guiScrollable scrollable;
    struct guiLabel title[TXCFG_ROWS_SHOWN];  // section titles
    struct guiLabel label[TXCFG_ROWS_SHOWN];
    union {
        struct guiTextSelect ts;
        struct guiButton but;  // "Calibrate"
    } value[TXCFG_ROWS_SHOWN];
    struct guiLabel msg;  // calibration prompt
};

struct txconfig_page {
    u8 calibrate_request;  // 2: the page event starts the calibration
    char tmpstr[80];       // shown values, the calibration prompt
    struct StickCalibration calibration[NUM_CALIBRATIONS];  // restored on Exit
};

void PAGE_TxConfigureInit(int page);
// Every 100 ms: runs the stick calibration once it was asked for.
void PAGE_TxConfigureEvent(void);
// Tests: forget the file-scope state, as at start-up.
void TXCONFIG_Reset(void);
