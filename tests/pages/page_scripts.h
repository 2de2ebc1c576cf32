// Data folders and script pieces the page tests share.
#pragma once
#include "tests/support/headless.h"
#include <string>

// From power-on to the main page: Enter stops the start-up bind of a DEVO model (or ends
// the welcome page), then the welcome page runs out.
#define TO_MAIN "wait 300\nkey Return\nwait 4000\n"
// `print page` after each step.
#define STEP(keys) keys "wait 100\nprint page\n"

// A copy of the shipped data folder with model n current.
std::string model_data(int n);
// A model whose Timer1 counts down 2 s, shown in a box; Right starts it.
std::string countdown_data();
// A model of the protocol whose throttle channel must be at minimum ("Auto=min").
std::string safety_data(const std::string &protocol);
// `print gui` after each step.
#define GUI_STEP(keys) keys "wait 100\nprint gui\n"
// One line per `print gui` block of out: "ID NAME" of the page and, on the menu page,
// " | " and the text of the selected entry.
std::string gui_views(const std::string &out);
