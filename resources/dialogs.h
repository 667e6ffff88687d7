/*
 * DIALOGS.H -- the dialog templates of the program's resources.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

extern const uint8_t AboutDlgTemplate[];     /* DIALOG 1, "ABOUTDLG"   */
extern const size_t AboutDlgTemplateSize;
extern const uint8_t OptionsDlgTemplate[];   /* DIALOG 2, "OPTIONSDLG" */
extern const size_t OptionsDlgTemplateSize;

/* The bytes of the template named `name` (in any case), with their count in
 * *size, or NULL when there is no such template. */
const uint8_t* find_dialog_template(const char* name, size_t* size);
