// Menus: the HMENU records, building them from templates and calls, the
// menu resources, and the layout and look of the menu bar and pop-ups.
#include <cctype>
#include <cstring>

#include "platform/core/names.h"
#include "platform/windows/chrome.h"
#include "platform/windows/internal.h"
#include "platform/windows/menu.h"
#include "platform/windows/nonclient.h"

namespace platform {

// Holds each Menu by value, so a pointer from find_menu should not be kept across the making of
// another menu; look it up again by its handle.
HandleTable<Menu>& menu_table() {
    static HandleTable<Menu> t(HandleTag::Menu);
    return t;
}

Menu* find_menu(HMENU menu) { return menu_table().get(from_handle(menu)); }
size_t live_menus() { return menu_table().live(); }

namespace {

struct MenuResource {
    std::string name;
    const MENUITEMTEMPLATE* items;
};

// A function-local static is made on first use, so registration works even from another file's
// static initialisers.
std::vector<MenuResource>& menu_resources() {
    static std::vector<MenuResource> r;
    return r;
}

HMENU new_menu(bool popup) {
    Menu m;
    m.popup = popup;
    return to_handle<HMENU>(menu_table().add(std::move(m)));
}

// Reads one level of a template, starting at `at`; returns the menu, or 0
// when the template is malformed (every level must end with MF_END).
HMENU read_level(const MENUITEMTEMPLATE*& at, bool popup, int depth) {
    // The outermost level is depth 0, so nine nested levels are accepted and a tenth fails the
    // whole template.
    if (depth > 8) return nullptr;
    HMENU menu = new_menu(popup);
    for (;;) {
        // `at` is shared with the nested calls: when a submenu has been read it already points at
        // the next record of this level. `rec` still names the popup's own record, whose MF_END is
        // tested only after its submenu is in.
        const MENUITEMTEMPLATE& rec = *at++;
        MenuItem item;
        item.flags = rec.mtOption & ~MF_END;
        item.id = rec.mtID;
        item.text = rec.mtString ? rec.mtString : "";
        if (item.flags & MF_POPUP) {
            item.popup = read_level(at, true, depth + 1);
            if (!item.popup) {
                // The failed submenu has freed itself; this frees the menu of this level with the
                // submenus already attached to it.
                DestroyMenu(menu);
                return nullptr;
            }
        }
        // Looked up only now, because reading a submenu adds menus to the table.
        find_menu(menu)->items.push_back(std::move(item));
        if (rec.mtOption & MF_END) return menu;
    }
}

// By position, only the given menu is looked at. Otherwise the search goes by id, depth first, and
// the first match wins; separators and popup entries never match by id, but a popup's contents are
// searched. `owner` receives the menu that directly holds the item and is left alone when nothing
// is found.
MenuItem* find_item(HMENU hmenu, UINT item, UINT flags, HMENU* owner = nullptr) {
    Menu* m = find_menu(hmenu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = hmenu;
        return &m->items[item];
    }
    for (MenuItem& i : m->items) {
        if (!(i.flags & MF_POPUP) && !i.separator() && i.id == item) {
            if (owner) *owner = hmenu;
            return &i;
        }
        if (i.popup)
            if (MenuItem* sub = find_item(i.popup, item, flags, owner)) return sub;
    }
    return nullptr;
}

constexpr int kBarItemPad = 8;     // on each side of a menu-bar label
constexpr int kPopupLeft = 16;     // room for a check mark
constexpr int kPopupRight = 16;
constexpr int kPopupGap = 16;      // between a label and its accelerator text

}  // namespace

// Only the pointer to the template is kept, so the records must outlive every later LoadMenu. A
// name registered again replaces the earlier template.
void add_menu_resource(const char* name, const MENUITEMTEMPLATE* items) {
    for (MenuResource& r : menu_resources())
        if (same_name(r.name, name)) {
            r.items = items;
            return;
        }
    menu_resources().push_back(MenuResource{name, items});
}

std::vector<Rect> menu_bar_layout(const Menu& bar, int width) {
    // One pixel less than a full bar: the line under the bar is counted once, however many rows
    // there are.
    constexpr int kLine = chrome::kMenuBar - 1;
    std::vector<Rect> out;
    int x = 0, y = 0;
    for (const MenuItem& i : bar.items) {
        // A negative width means not yet measured. The result is kept in the item even though the
        // bar is const, so later layouts skip the text measuring.
        if (i.bar_width < 0) i.bar_width = chrome::text_width(i.text) + 2 * kBarItemPad;
        // With width 100 and items of 40, 50 and 30, the first two end at 90 and the third would
        // reach 120, so it starts a new row. The test on x keeps an item wider than the bar from
        // leaving an empty row before it.
        if (x > 0 && x + i.bar_width > width) {
            x = 0;
            y += kLine;
        }
        out.push_back(Rect{x, y, x + i.bar_width, y + kLine});
        x += i.bar_width;
    }
    return out;
}

// The last item is always in the lowest row, so its bottom plus the closing line is the height:
// one row gives exactly kMenuBar, the same as an empty bar.
int menu_bar_height(const Menu& bar, int width) {
    std::vector<Rect> items = menu_bar_layout(bar, width);
    return items.empty() ? chrome::kMenuBar : items.back().bottom + 1;
}

// The layout counts from the bar's corner and the bar from the window's frame, so both offsets are
// added to reach the screen. The cut to the bar trims items that stick out of a narrow window; no
// bar or a bad index gives an empty rect.
Rect menu_bar_item_on_screen(const Window& w, const Menu& bar, int index) {
    NonClientLayout l = nonclient_layout(w);
    if (l.menu_bar.empty()) return Rect{};
    std::vector<Rect> items = menu_bar_layout(bar, l.menu_bar.width());
    if (index < 0 || index >= static_cast<int>(items.size())) return Rect{};
    int ox = w.rect.left, oy = w.rect.top;
    Rect r = items[index].offset(l.menu_bar.left + ox, l.menu_bar.top + oy);
    return r.intersect(l.menu_bar.offset(ox, oy));
}

std::vector<Rect> popup_layout(const Menu& popup, int& width, int& height) {
    int label = 0, accel = 0;
    for (const MenuItem& i : popup.items) {
        size_t tab = i.text.find('\t');
        // Without a tab, find gives npos and substr takes the whole text as label.
        label = std::max(label, chrome::text_width(std::string_view(i.text).substr(0, tab)));
        if (tab != std::string::npos) accel = std::max(accel, chrome::text_width(i.text.substr(tab + 1)));
    }
    // The 2 is the one-pixel border on both sides. A widest label of 50 and accelerator of 30 give
    // 2 + 16 + 50 + 46 + 16 = 130; with no accelerator text at all the gap goes too, leaving 84.
    width = 2 + kPopupLeft + label + (accel ? kPopupGap + accel : 0) + kPopupRight;
    std::vector<Rect> out;
    int y = 1;
    for (const MenuItem& i : popup.items) {
        int h = i.separator() ? chrome::kMenuSeparatorHeight : chrome::kMenuItemHeight;
        out.push_back(Rect{1, y, width - 1, y + h});
        y += h;
    }
    height = y + 1;
    return out;
}

namespace {

void invert(Surface& s, const Rect& r) {
    // Cut to the surface first, so that no pixel outside it is read or written.
    Rect c = r.intersect(s.bounds());
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) {
            Rgb p = pixel_rgb(s.at(x, y));
            s.set(x, y, direct_pixel(Rgb{uint8_t(255 - p.r), uint8_t(255 - p.g), uint8_t(255 - p.b)}));
        }
}

int text_top(const Rect& r) { return r.top + (r.height() - chrome::text_height()) / 2; }

}  // namespace

void draw_menu_bar(Surface& s, const Rect& bar, const Menu& menu, int open) {
    // The last pixel row is kept for the dividing line, and the clip below keeps labels and the
    // highlight off it.
    s.fill(Rect{bar.left, bar.top, bar.right, bar.bottom - 1}, chrome::sys_color(COLOR_MENU));
    s.fill(Rect{bar.left, bar.bottom - 1, bar.right, bar.bottom}, chrome::sys_color(COLOR_WINDOWFRAME));
    std::vector<Rect> items = menu_bar_layout(menu, bar.width());
    Rect clip{bar.left, bar.top, bar.right, bar.bottom - 1};
    for (size_t i = 0; i < items.size(); ++i) {
        Rect r = items[i].offset(bar.left, bar.top);
        Pixel ink = menu.items[i].enabled() ? chrome::sys_color(COLOR_MENUTEXT) : chrome::sys_color(COLOR_GRAYTEXT);
        chrome::draw_text(s, r.left + kBarItemPad, text_top(r), menu.items[i].text, ink, clip);
        // Inverted after the text is drawn, so the label changes with its background. An `open` of
        // -1 matches no item.
        if (static_cast<int>(i) == open) invert(s, r.intersect(clip));
    }
}

void draw_popup(Surface& s, const Menu& menu, int selected) {
    int width = 0, height = 0;
    std::vector<Rect> items = popup_layout(menu, width, height);
    Pixel frame = chrome::sys_color(COLOR_WINDOWFRAME);
    // Filling everything with the frame colour and then all but the outer pixel leaves the border.
    // The item rects come from popup_layout, so the surface should have the size it reports.
    s.fill(s.bounds(), frame);
    s.fill(Rect{1, 1, s.width() - 1, s.height() - 1}, chrome::sys_color(COLOR_MENU));
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        const Rect& r = items[i];
        if (item.separator()) {
            int y = r.top + r.height() / 2;
            s.fill(Rect{r.left, y, r.right, y + 1}, frame);
            // Leaves before the highlight, so a separator is never shown as selected.
            continue;
        }
        Pixel ink = item.enabled() ? chrome::sys_color(COLOR_MENUTEXT) : chrome::sys_color(COLOR_GRAYTEXT);
        size_t tab = item.text.find('\t');
        std::string_view label = std::string_view(item.text).substr(0, tab);
        chrome::draw_text(s, r.left + kPopupLeft, text_top(r), label, ink, r);
        if (tab != std::string::npos) {
            std::string_view accel = std::string_view(item.text).substr(tab + 1);
            // Accelerator texts are aligned on their right edge, labels on their left.
            chrome::draw_text(s, r.right - kPopupRight - chrome::text_width(accel), text_top(r), accel, ink, r);
        }
        if (item.flags & MF_CHECKED) chrome::draw_text(s, r.left + 4, text_top(r), "x", ink, r);
        if (static_cast<int>(i) == selected) invert(s, r);
    }
}

}  // namespace platform

using namespace platform;

HMENU CreateMenu(void) { return new_menu(false); }
HMENU CreatePopupMenu(void) { return new_menu(true); }

HMENU LoadMenuIndirect(const MENUITEMTEMPLATE* items) {
    if (!items) return nullptr;
    const MENUITEMTEMPLATE* at = items;
    return read_level(at, false, 0);
}

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    // A numeric resource name is a number in a pointer's place and must not reach the string
    // comparison.
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    for (const MenuResource& r : menu_resources())
        if (same_name(r.name, name)) return LoadMenuIndirect(r.items);
    return nullptr;
}

BOOL AppendMenu(HMENU hmenu, UINT flags, UINT id, LPCSTR text) {
    Menu* m = find_menu(hmenu);
    if (!m) return FALSE;
    MenuItem item;
    // Only flags that describe the item are stored; others passed in, such as MF_BYPOSITION, are
    // dropped.
    item.flags = flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (flags & MF_POPUP) {
        // With MF_POPUP the id argument carries the submenu's handle. It must name a live menu, or
        // nothing is appended; from then on DestroyMenu on this menu destroys the submenu as well.
        item.popup = reinterpret_cast<HMENU>(static_cast<uintptr_t>(id));
        if (!find_menu(item.popup)) return FALSE;
        find_menu(item.popup)->popup = true;
    } else {
        item.id = id;
    }
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL DestroyMenu(HMENU hmenu) {
    Menu* m = find_menu(hmenu);
    if (!m) return FALSE;
    // The submenu handles are copied out first, because removing the record ends the life of its
    // items. Removing it before the recursion also means a menu met again further down is no
    // longer found, so the recursion ends.
    std::vector<HMENU> subs;
    for (const MenuItem& i : m->items)
        if (i.popup) subs.push_back(i.popup);
    menu_table().remove(from_handle(hmenu));
    for (HMENU s : subs) DestroyMenu(s);
    return TRUE;
}

HMENU GetSubMenu(HMENU hmenu, int pos) {
    Menu* m = find_menu(hmenu);
    if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return nullptr;
    return m->items[pos].popup;
}

int GetMenuItemCount(HMENU hmenu) {
    Menu* m = find_menu(hmenu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// Returns -1 both for a bad position and for an item that opens a submenu, and 0 for a separator.
UINT GetMenuItemID(HMENU hmenu, int pos) {
    Menu* m = find_menu(hmenu);
    if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
    const MenuItem& i = m->items[pos];
    if (i.popup) return static_cast<UINT>(-1);
    return i.separator() ? 0 : i.id;
}

int GetMenuString(HMENU hmenu, UINT item, LPSTR buffer, int size, UINT flags) {
    MenuItem* i = find_item(hmenu, item, flags);
    if (!i) return 0;
    // Without a usable buffer the full length is returned, not counting the terminator, so a
    // caller can size one. With size 5, "Options" is copied as "Opti" plus the terminator and 4 is
    // returned.
    if (!buffer || size <= 0) return static_cast<int>(i->text.size());
    int n = std::min<int>(size - 1, static_cast<int>(i->text.size()));
    std::memcpy(buffer, i->text.data(), n);
    buffer[n] = 0;
    return n;
}

UINT GetMenuState(HMENU hmenu, UINT item, UINT flags) {
    MenuItem* i = find_item(hmenu, item, flags);
    if (!i) return static_cast<UINT>(-1);
    UINT state = i->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    // The submenu's item count goes above the low eight flag bits: three items add 0x300.
    if (i->popup) state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(i->popup)) << 8);
    return state;
}

// MF_ENABLED is zero, so flags with neither MF_GRAYED nor MF_DISABLED enable the item. The result
// is the previous state, where 0 means it was enabled and -1 that there is no such item. Only the
// record changes; nothing is redrawn here.
BOOL EnableMenuItem(HMENU hmenu, UINT item, UINT flags) {
    MenuItem* i = find_item(hmenu, item, flags);
    if (!i) return -1;
    UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

DWORD CheckMenuItem(HMENU hmenu, UINT item, UINT flags) {
    MenuItem* i = find_item(hmenu, item, flags);
    if (!i) return static_cast<DWORD>(-1);
    DWORD old = i->flags & MF_CHECKED;
    // Replaces just the check bit, so the enabled state and the item's kind survive.
    i->flags = (i->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}
