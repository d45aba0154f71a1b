#include "storage/kept_details.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace pelvo {

namespace kept_block {

namespace {

const char* ends_of(const std::int64_t* b) { return reinterpret_cast<const char*>(b + 1 + host_count(b)); }

std::uint32_t end_at(const char* ends, bool wide, std::size_t i)
{
    if (wide) {
        std::uint32_t v;
        std::memcpy(&v, ends + 4 * i, sizeof v);
        return v;
    }
    std::uint16_t v;
    std::memcpy(&v, ends + 2 * i, sizeof v);
    return v;
}

}  // namespace

std::string_view text(const std::int64_t* b, std::size_t i)
{
    if (!b)
        return {};
    const bool wide = flags(b) & kWide;
    const char* ends = ends_of(b);
    const char* texts = ends + (wide ? 4 : 2) * kTexts;
    const std::uint32_t begin = i == 0 ? 0 : end_at(ends, wide, i - 1);
    return {texts + begin, end_at(ends, wide, i) - begin};
}

std::size_t words(const std::int64_t* b)
{
    if (!b)
        return 0;
    const bool wide = flags(b) & kWide;
    const std::size_t bytes = (wide ? 4 : 2) * kTexts + end_at(ends_of(b), wide, kTexts - 1);
    return 1 + host_count(b) + (bytes + 7) / 8;
}

}  // namespace kept_block

namespace {

using namespace kept_block;

template <class F>
void for_each_text(const KeptTexts& t, F&& f)
{
    for (std::string_view s : t.details.texts)
        f(s);
    f(t.stored_name.value_or(std::string_view()));
    f(t.updated_at);
    f(t.verified_at.value_or(std::string_view()));
}

std::int64_t* make_block(const KeptTexts& t)
{
    std::size_t text_bytes = 0;
    for_each_text(t, [&](std::string_view s) { text_bytes += s.size(); });
    const std::size_t hosts = t.hosting_server_ids.size();
    if (text_bytes == 0 && hosts == 0 && !t.details.pending_confirmation && !t.verified_at)
        return nullptr;
    if (text_bytes > std::numeric_limits<std::uint32_t>::max() || hosts > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("record texts too long");
    const bool wide = text_bytes > 0xFFFF;
    const std::size_t width = wide ? 4 : 2;
    const std::size_t n = 1 + hosts + (width * kTexts + text_bytes + 7) / 8;
    // The count of sharers first, then the block.
    auto* b = new std::int64_t[n + 1] + 1;
    b[-1] = 1;
    b[n - 1] = 0;  // the padding after the texts compares equal
    unsigned flag_bits = (t.details.pending_confirmation ? kPending : 0u) | (t.stored_name ? kOwnStoredName : 0u) |
                         (t.verified_at ? kHasVerifiedAt : 0u) | (wide ? kWide : 0u);
    b[0] = static_cast<std::int64_t>((static_cast<std::uint64_t>(flag_bits) << 32) | hosts);
    std::copy(t.hosting_server_ids.begin(), t.hosting_server_ids.end(), b + 1);
    char* ends = reinterpret_cast<char*>(b + 1 + hosts);
    char* texts = ends + width * kTexts;
    std::uint32_t end = 0;
    for_each_text(t, [&](std::string_view s) {
        if (!s.empty())
            std::memcpy(texts + end, s.data(), s.size());
        end += static_cast<std::uint32_t>(s.size());
        if (wide) {
            std::memcpy(ends, &end, 4);
        } else {
            const auto e16 = static_cast<std::uint16_t>(end);
            std::memcpy(ends, &e16, 2);
        }
        ends += width;
    });
    return b;
}

}  // namespace

std::int64_t* KeptDetails::share(std::int64_t* block)
{
    // Copies may live on other threads (an export, a worker's read).
    if (block)
        std::atomic_ref<std::int64_t>(block[-1]).fetch_add(1, std::memory_order_relaxed);
    return block;
}

void KeptDetails::release(std::int64_t* block)
{
    if (block && std::atomic_ref<std::int64_t>(block[-1]).fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete[] (block - 1);
}

KeptDetails::KeptDetails(const KeptTexts& texts) : m_block(make_block(texts)) {}

KeptDetails::KeptDetails(const KeptDetails& other) : m_block(share(other.m_block)) {}

KeptDetails& KeptDetails::operator=(const KeptDetails& other)
{
    std::int64_t* b = share(other.m_block);
    release(m_block);
    m_block = b;
    return *this;
}

KeptDetails& KeptDetails::operator=(KeptDetails&& other) noexcept
{
    if (this != &other) {
        release(m_block);
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

std::string_view KeptDetails::stored_name() const
{
    return flags(m_block) & kOwnStoredName ? text(kStoredName) : name();
}

std::optional<std::string_view> KeptDetails::verified_at() const
{
    if (!(flags(m_block) & kHasVerifiedAt))
        return std::nullopt;
    return text(kVerifiedAt);
}

std::span<const std::int64_t> KeptDetails::hosting_server_ids() const
{
    if (!m_block)
        return {};
    return {m_block + 1, host_count(m_block)};
}

DetailsViews KeptDetails::views() const
{
    DetailsViews v;
    for (std::size_t i = 0; i < kDetailsTexts; ++i)
        v.texts[i] = text(i);
    v.pending_confirmation = pending_confirmation();
    return v;
}

KeptTexts KeptDetails::texts() const
{
    KeptTexts t;
    t.details = views();
    if (flags(m_block) & kOwnStoredName)
        t.stored_name = text(kStoredName);
    t.updated_at = updated_at();
    t.verified_at = verified_at();
    t.hosting_server_ids = hosting_server_ids();
    return t;
}

Details KeptDetails::to_details() const { return details_of(views()); }

void KeptDetails::set_name(std::string_view shown)
{
    if (shown == name())
        return;
    KeptTexts t = texts();
    t.stored_name = stored_name();
    t.details.texts[0] = shown;
    if (*t.stored_name == shown)
        t.stored_name.reset();
    *this = KeptDetails(t);
}

bool KeptDetails::operator==(const KeptDetails& other) const
{
    // Equal contents make equal blocks: the layout follows from them alone.
    const std::size_t n = words(m_block);
    return n == words(other.m_block) && std::equal(m_block, m_block + n, other.m_block);
}

}  // namespace pelvo
