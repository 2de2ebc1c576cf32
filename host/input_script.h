// The headless commands that set inputs exactly and drive virtual game controllers:
//   stick NAME PERCENT          RIGHT_H LEFT_V RIGHT_V LEFT_H or AIL ELE THR RUD, -100..100
//   switch NAME POSITION        HOLD FMODE AIL DR ELE DR (or AIL_DR), 0 or 1
//   joystick attach gamepad|joystick
//   joystick detach N
//   joystick axis N AXIS VALUE  VALUE -32768..32767
//   joystick button N BUTTON 0|1
//   joystick hat N HAT DIR      centre, up, down, left, right, or two joined by +
// A command on a device that is not attached prints "joystick: ..." and the run goes on.
#pragma once

const char *SCRIPT_CheckStick(const char *args);
void SCRIPT_RunStick(const char *args);
const char *SCRIPT_CheckSwitch(const char *args);
void SCRIPT_RunSwitch(const char *args);
const char *SCRIPT_CheckJoystick(const char *args);
void SCRIPT_RunJoystick(const char *args);
