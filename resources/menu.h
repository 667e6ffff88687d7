/*
 * MENU.H -- the program's menu "MENU": four pop-ups on the menu bar, with
 * the command numbers that WNDPROC acts on.
 */
#pragma once

#include "platform/win.h"

/* The menu as a template: each pop-up's items follow it, MF_END closes a level. */
extern const MENUITEMTEMPLATE MenuTemplate[];

/* Makes the menu known under its name "MENU"; LoadMenu then finds it
   whatever the case of the name it is asked for. */
void AddMenuResources(void);
