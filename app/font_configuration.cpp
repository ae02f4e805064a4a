#include "app/font_configuration.h"

#include <fontconfig/fontconfig.h>

FontConfigurationPreload::FontConfigurationPreload()
    : loading_(std::async(std::launch::async, [] { (void)FcInit(); }))
{
}

FontConfigurationPreload::~FontConfigurationPreload()
{
    Wait();
}

void FontConfigurationPreload::Wait()
{
    if (loading_.valid()) loading_.get();
}
