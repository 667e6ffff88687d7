// Menus as data: the records behind HMENU, the registered menu resources,
// and the layout that the menu bar and the pop-ups share with the tracker.
#pragma once

#include <string>
#include <vector>

#include "platform/core/handles.h"
#include "platform/display/surface.h"
#include "platform/windows/windows.h"

namespace platform {

struct Window;

struct MenuItem {
    UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED
    UINT id = 0;
    std::string text;
    HMENU popup = nullptr;
    mutable int bar_width = -1;  // its width as a menu-bar title, worked out when first asked
    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool enabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

HandleTable<Menu>& menu_table();
Menu* find_menu(HMENU menu);
size_t live_menus();

// Menu resources by name, compared without regard to case.
void add_menu_resource(const char* name, const MENUITEMTEMPLATE* items);

// Where each menu-bar item lies, relative to the top left of a menu bar
// `width` wide. The titles run from left to right, and one that does not
// fit in what is left of a line starts the next, so a narrow bar wraps
// onto further lines (a title wider than the whole bar has a line of its
// own). The bar's height takes in every line and the bottom line below
// them: kMenuBar for a bar of one line.
std::vector<Rect> menu_bar_layout(const Menu& bar, int width);
int menu_bar_height(const Menu& bar, int width);
// Where item `index` of `bar`, the menu bar of top-level window `w`, lies
// on the screen, cut to the bar; empty where the window shows no bar or
// the bar has no such item.
Rect menu_bar_item_on_screen(const Window& w, const Menu& bar, int index);
// The size of a pop-up, its border included, and where each item lies in it.
std::vector<Rect> popup_layout(const Menu& popup, int& width, int& height);

// Drawing: a menu bar into `bar` on the surface (with item `open` inverted),
// and a pop-up filling its surface (with item `selected` inverted).
void draw_menu_bar(Surface& s, const Rect& bar, const Menu& menu, int open);
void draw_popup(Surface& s, const Menu& menu, int selected);

// The modal menu loop, run inside DefWindowProc. `key` is the character
// typed with Alt (0 for Alt or F10 alone, ' ' for the system menu); the
// mouse form opens the item under a screen point.
void track_menu_by_key(HWND hwnd, char key);
void track_menu_by_mouse(HWND hwnd, int screen_x, int screen_y, bool system_menu);
bool menu_tracking();

}  // namespace platform
