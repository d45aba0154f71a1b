/*
 * Joins domain summaries, stored marks and due work items into one dated list, and records the
 * marks that users put on a domain's expiry. read_reminder_sources does the database reads, and
 * the list is then computed from that data without a connection. A mark belongs to a domain id
 * together with the exact expiry text, so a changed expiry starts open again. Keys built into the
 * list come back through parse_reminder_key when a mark is recorded, so both sides must keep the
 * same format.
 */
#include "reminders/reminders.h"

#include <algorithm>
#include <map>
#include <utility>

#include "operational/inventory_records.h"
#include "reminders/local_date.h"
#include "storage/row_reader.h"
#include "storage/text.h"
#include "storage/work_items.h"

namespace pelvo {

namespace {

// One reading of the clock in both forms: the text is compared with stored snooze dates, the
// number gives differences in days.
struct Today {
    std::string text;
    std::int64_t day = 0;
};

Result<Today> today_of(const CalendarClock& clock)
{
    Today t{clock.local_today()};
    auto day = parse_local_date(t.text);
    if (!day)
        return fail(AppError::refused(kInvalidLocalDate));
    t.day = *day;
    return t;
}

using ReviewMap = decltype(ReminderSources::marks);

// Reads the stored marks into a map keyed by domain id and expiry text, the pair list_reminders
// looks up. One unreadable row fails the whole load.
Result<ReviewMap> load_reviews(sqlite3* db)
{
    auto st = db::Statement::prepare(
        db, "SELECT resource_id,source_date,status,snoozed_until FROM reminder_reviews WHERE resource_type='domain'");
    if (!st)
        return fail(st.error());
    ReviewMap reviews;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        std::int64_t id = 0;
        std::string date;
        ReminderMark r;
        if (auto s = db::read_row(row, id, date, r.status, r.snoozed_until); !s)
            return fail(s.error());
        reviews.insert_or_assign({id, std::move(date)}, std::move(r));
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return reviews;
}

const char* state_text(ReminderState s)
{
    switch (s) {
    case ReminderState::Reviewed: return "Reviewed";
    case ReminderState::Postponed: return "Postponed";
    default: return "Open";
    }
}

}  // namespace

// Splits by prefix, then by colon: "domain:7:2025-01-31" gives id 7 and date 2025-01-31. A work
// key must be a bare number after its prefix.
std::optional<ReminderKey> parse_reminder_key(std::string_view key)
{
    constexpr std::string_view kWork = "work:";
    constexpr std::string_view kDomain = "domain:";
    if (key.starts_with(kWork)) {
        auto id = parse_decimal_int64(key.substr(kWork.size()));
        if (!id)
            return std::nullopt;
        return ReminderKey{ReminderKey::Kind::Work, *id, {}};
    }
    if (!key.starts_with(kDomain))
        return std::nullopt;
    const std::string_view rest = key.substr(kDomain.size());
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    auto id = parse_decimal_int64(rest.substr(0, colon));
    if (!id)
        return std::nullopt;
    // The rest is taken without a date check, so "domain:7:" yields an empty date;
    // record_reminder_review compares it with the inventory instead.
    return ReminderKey{ReminderKey::Kind::Domain, *id, std::string(rest.substr(colon + 1))};
}

std::string relative_expiry_text(std::int64_t days)
{
    if (days > 0)
        return "expires in " + text::counted(days, "day", "days");
    if (days == 0)
        return "expires today";
    return "recorded expiry " + text::counted(-days, "day", "days") + " ago";
}

// Checks the day before running a query, since the window's end is computed from it.
// format_local_date clamps that end, so a day near the end of 9999 still gives a usable bound.
Result<ReminderSources> read_reminder_sources(sqlite3* db, const std::string& today)
{
    const auto day = parse_local_date(today);
    if (!day)
        return fail(AppError::refused(kInvalidLocalDate));
    ReminderSources out;
    out.today = today;
    auto reviews = load_reviews(db);
    if (!reviews)
        return fail(reviews.error());
    out.marks = std::move(*reviews);
    // Only the items that can be due within the window, not the whole list.
    auto work = list_due_work_items(db, format_local_date(*day + kReminderWindowDays));
    if (!work)
        return fail(work.error());
    out.work = std::move(*work);
    return out;
}

// Reads the clock once; the day travels in the sources, so the query and the list agree even when
// midnight passes between them.
Result<ReminderList> list_reminders(sqlite3* db, const AssetSummaryList& summaries, const CalendarClock& clock)
{
    auto sources = read_reminder_sources(db, clock.local_today());
    if (!sources)
        return fail(sources.error());
    return list_reminders(summaries, *sources);
}

Result<ReminderList> list_reminders(const AssetSummaryList& summaries, const ReminderSources& sources)
{
    Today day{sources.today};
    auto parsed = parse_local_date(day.text);
    if (!parsed)
        return fail(AppError::refused(kInvalidLocalDate));
    day.day = *parsed;
    const Today* today = &day;
    const ReviewMap* reviews = &sources.marks;

    ReminderList list;
    for (std::size_t at = 0; at < summaries.size(); ++at) {
        const AssetSummary& s = summaries[at];
        if (s.resource_type() != "domain" || s.expires().empty())
            continue;
        const std::string expires(s.expires());
        auto expiry = parse_local_date(expires);
        // An expiry that does not parse drops this one domain instead of failing the list.
        if (!expiry)
            continue;
        std::int64_t d = *expiry - today->day;
        // There is no lower bound: with a window of 30, d = 30 stays, 31 goes, and an expiry long
        // past (d = -400) stays.
        if (d > kReminderWindowDays)
            continue;
        ReminderState state = ReminderState::Open;
        std::string until;
        if (auto it = reviews->find(std::pair(s.resource_id(), expires)); it != reviews->end()) {
            if (it->second.status == "reviewed") {
                state = ReminderState::Reviewed;
            } else if (it->second.snoozed_until > today->text) {
                // YYYY-MM-DD text sorts as dates do. The comparison is strict, so a snooze until
                // 2025-03-02 holds on 2025-03-01 and the reminder is open again on 2025-03-02.
                state = ReminderState::Postponed;
                until = " until " + it->second.snoozed_until;
            }
        }
        ReminderItem item;
        // Must stay readable by parse_reminder_key and carry the expiry unchanged, because
        // recording a mark compares it with the inventory text.
        item.key = "domain:" + std::to_string(s.resource_id()) + ":" + expires;
        item.title = std::string(s.name()) + " · " + relative_expiry_text(d);
        item.detail = "Due " + expires + " · Contact: " + (s.owner().empty() ? std::string("Not recorded") : std::string(s.owner())) +
                      " · " + state_text(state) + until;
        item.state = state;
        item.date = expires;
        list.items.push_back(std::move(item));
    }

    for (const auto& w : sources.work) {
        auto due = parse_local_date(w.due_at);
        // The window is tested again here because the sources may hold items outside it or with a
        // due date that does not parse.
        if (!due || *due > today->day + kReminderWindowDays)
            continue;
        // The state keeps its default, Open: work items take no marks here and so always add to
        // open_count.
        ReminderItem item;
        item.key = "work:" + std::to_string(w.id);
        item.title = w.title;
        item.detail = "Work · Due " + w.due_at + " · " + w.owner + " · Open Work to review its checklist";
        item.date = w.due_at;
        list.items.push_back(std::move(item));
    }

    // The key breaks ties so that equal dates keep a fixed order, which std::sort alone does not
    // promise. Keys compare as text, so on one date "domain:10:" comes before "domain:9:", and
    // domains before work.
    std::sort(list.items.begin(), list.items.end(), [](const ReminderItem& a, const ReminderItem& b) {
        if (int c = a.date.compare(b.date); c != 0)
            return c < 0;
        return a.key < b.key;
    });
    list.open_count = static_cast<int>(std::count_if(list.items.begin(), list.items.end(), [](const ReminderItem& i) {
        return i.state == ReminderState::Open;
    }));
    return list;
}

// The returned function holds the day number, not the clock, so it keeps judging by the day it was
// made on; a new day needs a new filter.
std::function<bool(std::string_view)> reminder_expiry_filter(const CalendarClock& clock)
{
    auto today = today_of(clock);
    if (!today)
        return [](std::string_view expires) { return !expires.empty(); };
    return [day = today->day](std::string_view expires) {
        const auto expiry = parse_local_date(std::string(expires));
        // Must accept whatever the window test in list_reminders accepts, or a domain the list
        // would show could be filtered out beforehand.
        return expiry && *expiry - day <= kReminderWindowDays;
    };
}

std::vector<ReminderRow> reminder_rows(const ReminderList& list, int status_filter, bool overview)
{
    // The overview overrides the caller's filter, whatever its value.
    int filter = overview ? 0 : status_filter;
    ReminderState wanted = filter == 0 ? ReminderState::Open
                           : filter == 1 ? ReminderState::Reviewed
                                         : ReminderState::Postponed;
    std::vector<ReminderRow> rows;
    for (const auto& item : list.items)
        if (item.state == wanted)
            rows.push_back({item.key, item.title, item.detail});
    return rows;
}

// Refuses bad actions, work keys and outdated expiries before the transaction begins, then writes
// the mark and its activity row together. The clock is read for the local day, which sets the
// snooze, and for UTC, which stamps the rows.
Status record_reminder_review(sqlite3* db, std::string_view key, int action, const CalendarClock& clock)
{
    auto today = today_of(clock);
    if (!today)
        return fail(today.error());

    // With work keys turned away here, the key parsed below can only be of the domain kind.
    if (action < 0 || action > 2 || !key.starts_with("domain:"))
        return fail(AppError::refused(kOpenOriginalWork));
    const auto parsed = parse_reminder_key(key);
    if (!parsed)
        return fail(AppError::refused(kInvalidReminderResource));
    const std::int64_t* id = &parsed->id;
    const std::string& expiry = parsed->date;

    auto inventory = list_inventory_records(db);
    if (!inventory)
        return fail(inventory.error());
    // The key may come from a list drawn earlier. A mark is taken only while a visible domain
    // still records exactly that expiry.
    bool found = std::any_of(inventory->begin(), inventory->end(), [&](const InventoryRecord& r) {
        return r.id == *id && r.kind == kDomainKind && !r.hidden && r.expires() == expiry;
    });
    if (!found)
        return fail(AppError::refused(kExpiryChanged));

    // Indexed by action, so the order is fixed. The first two words are also stored as the status,
    // which the SQL below and list_reminders compare by spelling.
    static constexpr const char* kActionWords[] = {"reviewed", "postponed", "reopened"};
    const std::string now = clock.utc_now();
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    // Reopening deletes the mark, since list_reminders treats a missing mark as open.
    if (action == 2) {
        if (auto r = db::execute(db,
                                 "DELETE FROM reminder_reviews WHERE resource_type='domain' AND resource_id=?1 AND "
                                 "source_date=?2",
                                 *id, expiry);
            !r)
            return fail(r.error());
    } else {
        // Postponing on 2025-01-31 stores 2025-02-01, counted from the local day and not from UTC.
        // The upsert replaces an earlier mark whole: reviewing clears the snooze date, and
        // postponing clears reviewed_at.
        if (auto r = db::execute(
                db,
                "INSERT INTO reminder_reviews(resource_type,resource_id,source_date,status,snoozed_until,reviewed_at) "
                "VALUES('domain',?1,?2,?3,CASE WHEN ?3='postponed' THEN date(?4,'+1 day') ELSE '' END,"
                "CASE WHEN ?3='reviewed' THEN ?5 ELSE NULL END) "
                "ON CONFLICT(resource_type,resource_id,source_date) DO UPDATE SET status=excluded.status,"
                "snoozed_until=excluded.snoozed_until,reviewed_at=excluded.reviewed_at,updated_at=?5",
                *id, expiry, kActionWords[action], today->text, now);
            !r)
            return fail(r.error());
    }
    // Reopening is logged too, so the activity keeps a trace of a mark whose row was just deleted.
    if (auto r = db::execute(db,
                             "INSERT INTO reminder_activity(resource_id,source_date,action,occurred_at) "
                             "VALUES(?1,?2,?3,?4)",
                             *id, expiry, kActionWords[action], now);
        !r)
        return fail(r.error());
    return tx->commit();
}

}  // namespace pelvo
