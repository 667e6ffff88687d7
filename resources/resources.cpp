/*
 * RESOURCES.CPP -- the program's resource table, as the resource compiler
 * would bind it into the module: each resource by type and name, in the
 * file layouts of the old resource formats. The table is registered when
 * the program starts.
 */
#include "platform/resources/registry.h"
#include "resources/art_data.h"
#include "resources/dialogs.h"

static const platform::ResourceEntry VornResources[] = {
    {platform::ResourceType::Bitmap, "BLACK_SUN", art_black_sun_bmp, art_black_sun_bmp_size},
    {platform::ResourceType::Bitmap, "VORN_BITMAP", art_vorn_bitmap_bmp, art_vorn_bitmap_bmp_size},
    {platform::ResourceType::GroupIcon, "VORNICON", art_vornicon_ico, art_vornicon_ico_size},
    {platform::ResourceType::Dialog, "ABOUTDLG", AboutDlgTemplate, sizeof(AboutDlgTemplate)},
    {platform::ResourceType::Dialog, "OPTIONSDLG", OptionsDlgTemplate, sizeof(OptionsDlgTemplate)},
};

static const bool bRegistered = platform::register_resources(VornResources);
