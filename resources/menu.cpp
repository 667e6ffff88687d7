/*
 * MENU.CPP -- the menu "MENU" as data. No item starts greyed or checked,
 * and the program never changes the menu.
 */
#include "resources/menu.h"

#include "platform/windows/menu.h"
#include "resources/resource.h"

// Holds the program's menu as one flat array and registers it by name. Nesting comes only from
// flags: records after an MF_POPUP belong to it until one with MF_END. "&Mandelbrot" carries both,
// so it ends the bar while its own items still follow, up to "&Reset".
const MENUITEMTEMPLATE MenuTemplate[] = {
    {MF_POPUP, 0, "&File"},
        {MF_STRING, IDM_ABOUT, "&About"},
        {MF_SEPARATOR, 0, NULL},
        {MF_STRING | MF_END, IDM_EXIT, "E&xit"},
    {MF_POPUP, 0, "&Edit"},
        {MF_STRING, IDM_COPY, "&Copy"},
        {MF_SEPARATOR, 0, NULL},
        {MF_STRING | MF_END, IDM_OPTIONS, "&Options"},
    {MF_POPUP, 0, "&Palette"},
        {MF_STRING, IDM_DEFAULT, "&Default"},
        {MF_STRING, IDM_PURPLEGREEN, "&PurpleGreen"},
        {MF_STRING, IDM_RAINBOW, "&Rainbow"},
        {MF_STRING, IDM_GREY, "&Grey"},
        {MF_STRING, IDM_ZEBRA, "&Zebra"},
        {MF_STRING, IDM_RANDOM, "Rando&m"},
        {MF_STRING | MF_END, IDM_ANIMATE, "&Animate Colors"},
    {MF_POPUP | MF_END, 0, "&Mandelbrot"},
        {MF_STRING, IDM_START, "&Start"},
        {MF_STRING, IDM_STOP, "Sto&p"},
        {MF_STRING | MF_END, IDM_RESET, "&Reset"},
};

// Call this before loading "MENU" by name.
void AddMenuResources(void)
{
    platform::add_menu_resource("MENU", MenuTemplate);
}
