#include "workspace/asset_lists.h"

namespace pelvo {

std::string count_with_note(std::string text, std::size_t count, std::size_t cap)
{
    if (count > cap)
        text += " · showing first " + std::to_string(cap) + "; refine your search";
    return text;
}


AssetListRow asset_list_row(const AssetSummary& s)
{
    std::string subtitle(s.resource_type());
    subtitle += " · ";
    subtitle += s.address().empty() ? s.purpose() : s.address();
    return {asset_key(s), std::move(subtitle), std::string(s.name())};
}

}  // namespace pelvo
