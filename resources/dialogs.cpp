/*
 * DIALOGS.CPP -- the program's two dialog templates, as the resource
 * compiler lays them out in the module (see platform/dialogs/template.h for
 * the format): the About box and the Options box, in dialog units. The
 * sizes are fixed in the declarations: a template that grows does not
 * compile, and one that shrinks ends in zeros that the reader refuses.
 */
#include "resources/dialogs.h"

#include "platform/dialogs/messagebox.h"
#include "platform/windows/styles.h"
#include "resources/resource.h"

/* Little-endian WORD and DWORD fields, and the predefined control classes. */
#define W(v) (uint8_t)((v) & 0xFF), (uint8_t)(((v) >> 8) & 0xFF)
#define L(v) W((v) & 0xFFFF), W(((v) >> 16) & 0xFFFF)
#define BUTTON 0x80
#define EDIT 0x81
#define STATIC 0x82

/* DIALOG 1 "ABOUTDLG": the artwork is painted above y = 83. */
const uint8_t AboutDlgTemplate[230] = {
    L(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT), W(9),
    W(13), W(-7), W(239), W(206),
    0,                                  /* no menu */
    0,                                  /* the standard dialog class */
    'A', 'b', 'o', 'u', 't', 0,
    W(10), 'S', 'y', 's', 't', 'e', 'm', 0,
    W(94), W(186), W(50), W(14), W(IDOK), L(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
        BUTTON, 'O', 'K', 0,
    W(10), W(88), W(220), W(91), W(IDC_CREDITS), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 0,
    W(4), W(83), W(231), W(98), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | SS_BLACKFRAME),
        STATIC, 0,
    W(128), W(135), W(101), W(41), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | SS_BLACKFRAME),
        STATIC, 0,
    W(133), W(151), W(43), W(10), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'V', 'e', 'r', 's', 'i', 'o', 'n', ':', 0,
    W(133), W(164), W(43), W(10), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'B', 'u', 'i', 'l', 'd', ' ', 'D', 'a', 't', 'e', ':', 0,
    W(133), W(139), W(89), W(9), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'O', 't', 'h', 'e', 'r', ' ', 'U', 's', 'e', 'l', 'e', 's', 's', ' ', 'I', 'n', 'f', 'o', 'r', 'm', 'a', 't', 'i', 'o', 'n', ':', 0,
    W(172), W(151), W(52), W(10), W(IDC_VERSION), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'T', 'e', 'x', 't', 0,
    W(172), W(164), W(52), W(10), W(IDC_BUILDDATE), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'T', 'e', 'x', 't', 0,
};

/* DIALOG 2 "OPTIONSDLG": the iteration limit and the four edges of the view. */
const uint8_t OptionsDlgTemplate[329] = {
    L(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT), W(14),
    W(2), W(16), W(224), W(117),
    0,                                  /* no menu */
    0,                                  /* the standard dialog class */
    'O', 'p', 't', 'i', 'o', 'n', 's', 0,
    W(8), 'M', 'S', ' ', 'S', 'a', 'n', 's', ' ', 'S', 'e', 'r', 'i', 'f', 0,
    W(57), W(96), W(50), W(14), W(IDOK), L(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
        BUTTON, 'O', 'K', 0,
    W(117), W(96), W(50), W(14), W(IDCANCEL), L(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON),
        BUTTON, 'C', 'a', 'n', 'c', 'e', 'l', 0,
    W(37), W(22), W(65), W(10), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'M', 'a', 'x', 'i', 'm', 'u', 'm', ' ', 'I', 't', 'e', 'r', 'a', 't', 'i', 'o', 'n', 's', ':', 0,
    W(104), W(19), W(30), W(14), W(IDC_ITERATIONS), L(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT),
        EDIT, 0,
    W(23), W(43), W(74), W(14), W(IDC_TOP), L(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT),
        EDIT, 0,
    W(23), W(64), W(74), W(14), W(IDC_LEFT), L(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT),
        EDIT, 0,
    W(5), W(46), W(16), W(10), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'T', 'o', 'p', ':', 0,
    W(5), W(67), W(16), W(10), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'L', 'e', 'f', 't', ':', 0,
    W(205), W(5), W(16), W(16), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | SS_ICON),
        STATIC, 'V', 'o', 'r', 'n', 'I', 'c', 'o', 'n', 0,
    W(4), W(5), W(14), W(16), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | SS_ICON),
        STATIC, 'V', 'o', 'r', 'n', 'I', 'c', 'o', 'n', 0,
    W(139), W(43), W(74), W(14), W(IDC_BOTTOM), L(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT),
        EDIT, 0,
    W(139), W(64), W(74), W(14), W(IDC_RIGHT), L(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT),
        EDIT, 0,
    W(111), W(46), W(26), W(10), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'B', 'o', 't', 't', 'o', 'm', ':', 0,
    W(116), W(67), W(21), W(10), W(IDC_STATIC), L(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
        STATIC, 'R', 'i', 'g', 'h', 't', ':', 0,
};
