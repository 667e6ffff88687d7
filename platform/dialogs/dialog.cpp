// The dialog manager: dialogs made from templates in dialog units, the
// dialog window's own handling of the messages its procedure leaves alone,
// the modal loop, and the text of dialog items.
//
// A dialog's procedure sees each message first; when it returns FALSE the
// dialog manager's default processing follows. Painting is arranged so that
// a procedure may draw with GetDC in WM_PAINT and still return FALSE: the
// background is erased before the procedure is called, and the default
// processing that follows only validates, so nothing it drew is lost; the
// controls paint themselves afterwards, as children do.
#include <algorithm>
#include <map>

#include "platform/dialogs/internal.h"
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/resources/registry.h"
#include "platform/windows/internal.h"

namespace platform {

namespace {

std::map<HWND, DialogState>& dialogs() {
    static std::map<HWND, DialogState> d;
    return d;
}

// The record of a dialog being made, handed over at WM_NCCREATE.
struct Creation {
    DialogState state;
};

int scale(int units, int base, int per) { return (units * base + (units >= 0 ? per / 2 : -per / 2)) / per; }

HWND first_tab_stop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

void restore_focus(HWND dialog, DialogState& d) {
    HWND target = IsChild(dialog, d.saved_focus) && IsWindowEnabled(d.saved_focus) ? d.saved_focus : nullptr;
    if (!target) target = first_tab_stop(dialog);
    if (target && GetFocus() != target) SetFocus(target);
}

LRESULT paint(HWND hwnd, DialogState& d) {
    RECT r;
    GetUpdateRect(hwnd, &r, TRUE);  // the background goes first
    BOOL handled = d.proc ? d.proc(hwnd, WM_PAINT, 0, 0) : FALSE;
    if (!IsWindow(hwnd)) return 0;
    if (!handled) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
    }
    ValidateRect(hwnd, nullptr);  // a procedure that claims the paint and leaves it invalid would paint forever
    // The background went over the controls' borders; their insides paint next.
    if (Window* w = find_window(hwnd))
        for (HWND c : std::vector<HWND>(w->children))
            if (Window* cw = find_window(c); cw && cw->visible) draw_nonclient(*cw);
    return 0;
}

LRESULT default_processing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* d = find_dialog(hwnd);
    switch (message) {
    case WM_CLOSE:
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case WM_ACTIVATE:
        if (!d) return 0;
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (IsChild(hwnd, focus)) d->saved_focus = focus;
        } else {
            restore_focus(hwnd, *d);
        }
        return 0;
    case WM_SETFOCUS:
        if (d) restore_focus(hwnd, *d);
        return 0;
    case WM_GETFONT: return d ? reinterpret_cast<LRESULT>(d->font) : 0;
    case DM_GETDEFID: return d ? MAKELONG(d->default_id, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (!d) return FALSE;
        d->default_id = static_cast<int>(wParam);
        refresh_default_look(hwnd);
        return TRUE;
    case WM_NCDESTROY:
        if (d) {
            DeleteObject(d->font);
            dialogs().erase(hwnd);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// A dialog whose host window another program destroyed can be seen and
// used no more. It ends as Cancel would end it (Esc, or the close command);
// when its procedure refuses that, as its default button would (the only
// way out of a box with OK alone); and when it refuses both, with IDCANCEL
// all the same. Its modal loop is woken to see it ended.
void end_lost_dialog(HWND dialog) {
    auto ended = [dialog] {
        DialogState* d = find_dialog(dialog);
        return !d || d->ended;
    };
    auto press = [dialog](int id) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    };
    press(IDCANCEL);
    if (!ended()) press(find_dialog(dialog)->default_id);
    if (!ended()) EndDialog(dialog, IDCANCEL);
    PostMessage(dialog, WM_NULL, 0, 0);
}

LRESULT CALLBACK dialog_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (auto* c = static_cast<Creation*>(cs->lpCreateParams)) dialogs()[hwnd] = c->state;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    DialogState* d = find_dialog(hwnd);
    if (d && message == WM_PAINT) return paint(hwnd, *d);
    if (d && d->proc && message != WM_NCDESTROY) {
        BOOL r = d->proc(hwnd, message, wParam, lParam);
        if (r) return r;
        if (!IsWindow(hwnd)) return 0;
    }
    return default_processing(hwnd, message, wParam, lParam);
}

const char* class_of(ControlClass c) {
    switch (c) {
    case ControlClass::Button: return kButtonClass;
    case ControlClass::Edit: return kEditClass;
    case ControlClass::Static: return kStaticClass;
    }
    return kStaticClass;
}

// The frame of a dialog whose client area is `width` x `height`, placed
// where the template or the placement says, kept on the screen.
Rect place_dialog(const DialogTemplate& t, DWORD style, DWORD ex_style, HWND owner, const DialogBaseUnits& u,
                  Placement placement) {
    int width = scale(t.cx, u.x, 4), height = scale(t.cy, u.y, 8);
    Insets in = frame_insets(style, ex_style, false);
    int fw = width + in.left + in.right, fh = height + in.top + in.bottom;
    int x, y;
    if (placement == Placement::Centred) {
        Rect area{0, 0, display().width(), display().height()};
        if (Window* o = top_level_of(find_window(owner)); o && o->visible && !o->minimized) area = o->rect;
        x = area.left + (area.width() - fw) / 2;
        y = area.top + (area.height() - fh) / 2;
    } else {
        POINT origin{0, 0};
        if (owner) ClientToScreen(owner, &origin);
        x = origin.x + scale(t.x, u.x, 4) - in.left;
        y = origin.y + scale(t.y, u.y, 8) - in.top;
    }
    x = std::max(0, std::min(x, display().width() - fw));
    y = std::max(0, std::min(y, display().height() - fh));
    return Rect{x, y, x + fw, y + fh};
}

}  // namespace

DialogState* find_dialog(HWND hwnd) {
    auto it = dialogs().find(hwnd);
    return it == dialogs().end() || !IsWindow(hwnd) ? nullptr : &it->second;
}

void register_dialog_classes() {
    auto add = [](const char* name, WINDOWPROC proc, HBRUSH background) {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = name;
        wc.hbrBackground = background;
        return register_system_class(wc);
    };
    add(kDialogClass, dialog_window_proc, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)))
        ->host_window_gone = end_lost_dialog;
    add(kButtonClass, button_proc, nullptr);
    add(kStaticClass, static_proc, nullptr);
    add(kEditClass, edit_proc, nullptr)->text_field = true;
}

HWND create_dialog(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param,
                   Placement placement) {
    register_dialog_classes();
    if (owner && !IsWindow(owner)) return nullptr;
    Creation c;
    c.state.proc = proc;
    bool own_font = (t.style & DS_SETFONT) && !t.face.empty() && t.point_size > 0;
    std::string face = own_font ? t.face : "System";
    int points = own_font ? t.point_size : 10;
    c.state.font = create_dialog_font(face, points, FW_NORMAL);
    c.state.units = dialog_base_units(face, points);
    for (const DialogItem& item : t.items)
        if (item.control == ControlClass::Button && (item.style & 0x0F) == BS_DEFPUSHBUTTON) {
            c.state.default_id = item.id;
            break;
        }

    // A modal dialog is always a pop-up; it shows once it is ready.
    DWORD style = (t.style & ~(WS_CHILD | WS_VISIBLE | 0xFFFF)) | WS_POPUP;
    DWORD ex_style = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    const DialogBaseUnits u = c.state.units;
    Rect frame = place_dialog(t, style, ex_style, owner, u, placement);
    HWND hwnd = CreateWindowEx(ex_style, kDialogClass, t.caption.c_str(), style, frame.left, frame.top, frame.width(),
                               frame.height(), owner, nullptr, instance, &c);
    if (!hwnd) {
        DeleteObject(c.state.font);
        return nullptr;
    }
    for (const DialogItem& item : t.items) {
        DWORD cs = (item.style & ~WS_POPUP) | WS_CHILD;
        HMENU id = reinterpret_cast<HMENU>(static_cast<uintptr_t>(static_cast<uint16_t>(item.id)));
        HWND ctl = CreateWindowEx(0, class_of(item.control), item.text.c_str(), cs, scale(item.x, u.x, 4),
                                  scale(item.y, u.y, 8), scale(item.cx, u.x, 4), scale(item.cy, u.y, 8), hwnd, id,
                                  instance, nullptr);
        if (!ctl) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        SendMessage(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(find_dialog(hwnd)->font), FALSE);
    }
    HWND first = first_tab_stop(hwnd);
    LRESULT focus = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(hwnd)) return nullptr;
    if (focus && first && IsWindow(first)) focus_control(first, true);
    return hwnd;
}

int run_dialog(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !find_dialog(hwnd)) return -1;
    HWND owner = w->owner;
    DialogState* d = find_dialog(hwnd);
    if (!d->ended) ShowWindow(hwnd, SW_SHOWNORMAL);
    run_modal_loop(
        owner,
        [&] {
            DialogState* s = find_dialog(hwnd);
            return !s || s->ended;
        },
        [&](MSG& m) { return IsDialogMessage(hwnd, &m) != FALSE; });
    d = find_dialog(hwnd);
    int result = d && d->ended ? d->result : -1;
    DestroyWindow(hwnd);
    return result;
}

int dialog_box_indirect(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param) {
    HWND hwnd = create_dialog(t, instance, owner, proc, param, Placement::Template);
    return hwnd ? run_dialog(hwnd) : -1;
}

HWND current_default_button(HWND dialog) {
    DialogState* d = find_dialog(dialog);
    if (!d) return nullptr;
    HWND focus = GetFocus();
    if (IsChild(dialog, focus) && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return focus;
    return GetDlgItem(dialog, d->default_id);
}

void refresh_default_look(HWND dialog) {
    Window* d = find_window(dialog);
    if (!d) return;
    for (HWND c : d->children)
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) InvalidateRect(c, nullptr, FALSE);
}

void focus_control(HWND control, bool select_all) {
    SetFocus(control);
    if (select_all && GetFocus() == control && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, -1);
}

void reset_dialogs() { dialogs().clear(); }

}  // namespace platform

using namespace platform;

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    std::optional<std::span<const uint8_t>> bytes = find_resource(ResourceType::Dialog, name);
    if (!bytes) return -1;
    std::optional<DialogTemplate> t = parse_dialog_template(*bytes);
    if (!t) return -1;
    return dialog_box_indirect(*t, instance, owner, proc, param);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, name, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, int result) {
    DialogState* d = find_dialog(dialog);
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        buffer[0] = 0;
        return 0;
    }
    return GetWindowText(item, buffer, size);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    DialogState* d = find_dialog(dialog);
    if (!d || !rect) return FALSE;
    rect->left = scale(rect->left, d->units.x, 4);
    rect->right = scale(rect->right, d->units.x, 4);
    rect->top = scale(rect->top, d->units.y, 8);
    rect->bottom = scale(rect->bottom, d->units.y, 8);
    return TRUE;
}
