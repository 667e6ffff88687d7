/*
 * DIALOGS.H -- the dialog templates of the program's resources.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

/* The templates in the layout of platform/dialogs/template.h; the resource
 * table registers them as DIALOG resources by these names. */
extern const uint8_t AboutDlgTemplate[230];     /* DIALOG 1, "ABOUTDLG"   */
extern const uint8_t OptionsDlgTemplate[329];   /* DIALOG 2, "OPTIONSDLG" */
