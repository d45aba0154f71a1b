/*
 * Turns a stored context record into the editors' form record, copying six fields straight from
 * its context part.
 */
#include "main/responsibility/responsibility_info.h"

namespace pelvo {

ResponsibilityInfo responsibility_info_from_context(const AssetContextRecord& record)
{
    ResponsibilityInfo info;
    info.owner = record.context.owner;
    info.backup_contact = record.context.backup_contact;
    info.environment = record.context.environment;
    info.documentation = record.context.documentation;
    info.documentation_state = record.context.documentation_state;
    info.source = record.context.source;
    // Formatted from the whole record, not just its context part.
    info.check_status = format_check_status(record);
    return info;
}

}  // namespace pelvo
