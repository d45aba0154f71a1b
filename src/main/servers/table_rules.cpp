/*
 * Bridges QML to the `servers` rules: each call converts its arguments, asks one rule and converts
 * the answer back. Text crosses as UTF-8 and returns as a QString, enums become plain ints, and a
 * missing result becomes -1 or an empty string. The two caption lookups read constant tables
 * instead, with the range checked here.
 */
#include "main/servers/table_rules.h"

#include "main/servers/server_list_rules.h"
#include "main/tables/column_widths.h"
#include "main/window/qt_text.h"

namespace pelvo {

int TableRules::sortState(int current, int ascending, int descending)
{
    switch (servers::sort_state(current, ascending, descending)) {
    // Mapped by name, so the QML values don't depend on the numbering of `servers::SortState`.
    case servers::SortState::Ascending:
        return SortedAscending;
    case servers::SortState::Descending:
        return SortedDescending;
    case servers::SortState::None:
        break;
    }
    return NotSorted;
}

int TableRules::sortRequest(int current, int ascending, int descending)
{
    return servers::sort_request(current, ascending, descending).value_or(-1);
}

QString TableRules::sortLabel(const QString& caption, int current, int ascending, int descending)
{
    return to_qstring(servers::sort_label(to_utf8(caption), servers::sort_state(current, ascending, descending)));
}

QString TableRules::sortHint(int current, int ascending, int descending)
{
    // A column is sortable when its ascending code is not negative; 0 counts as a real code.
    return to_qstring(servers::sort_hint(ascending >= 0, servers::sort_state(current, ascending, descending)));
}

QString TableRules::headerDescription(int ascending)
{
    return to_qstring(servers::header_description(ascending >= 0));
}

QString TableRules::cellLabel(const QString& caption, const QString& value)
{
    return to_qstring(servers::cell_label(to_utf8(caption), to_utf8(value)));
}

double TableRules::tagPopupHeight(int tagCount)
{
    return servers::tag_popup_height(tagCount);
}

int TableRules::madeCellCount(const QList<double>& widths, double viewRight, int lastFocused)
{
    return servers::made_cell_count(std::vector<double>(widths.cbegin(), widths.cend()), viewRight, lastFocused);
}

QString TableRules::serverCaption(int slot)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. The first slot
    // past the table also gives an empty string.
    return slot >= 0 && static_cast<std::size_t>(slot) < kServerCaptions.size() ? QString::fromLatin1(kServerCaptions[slot])
                                                                                : QString();
}

QString TableRules::siteCaption(int slot)
{
    return slot >= 0 && static_cast<std::size_t>(slot) < kSiteCaptions.size() ? QString::fromLatin1(kSiteCaptions[slot])
                                                                              : QString();
}

}  // namespace pelvo
