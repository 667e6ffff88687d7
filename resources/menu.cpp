/*
 * MENU.CPP -- the menu "MENU" as data. No item starts greyed or checked,
 * and the program never changes the menu; command 109 belongs to no item.
 */
#include "resources/menu.h"

#include "platform/windows/menu.h"

const MENUITEMTEMPLATE MenuTemplate[] = {
    {MF_POPUP, 0, "&File"},
        {MF_STRING, 103, "&About"},
        {MF_SEPARATOR, 0, NULL},
        {MF_STRING | MF_END, 102, "E&xit"},
    {MF_POPUP, 0, "&Edit"},
        {MF_STRING, 101, "&Copy"},
        {MF_SEPARATOR, 0, NULL},
        {MF_STRING | MF_END, 2, "&Options"},
    {MF_POPUP, 0, "&Palette"},
        {MF_STRING, 1, "&Default"},
        {MF_STRING, 3, "&PurpleGreen"},
        {MF_STRING, 110, "&Rainbow"},
        {MF_STRING, 111, "&Grey"},
        {MF_STRING, 112, "&Zebra"},
        {MF_STRING, 108, "Rando&m"},
        {MF_STRING | MF_END, 107, "&Animate Colors"},
    {MF_POPUP | MF_END, 0, "&Mandelbrot"},
        {MF_STRING, 104, "&Start"},
        {MF_STRING, 105, "Sto&p"},
        {MF_STRING | MF_END, 106, "&Reset"},
};

void AddMenuResources(void)
{
    platform::add_menu_resource("MENU", MenuTemplate);
}
