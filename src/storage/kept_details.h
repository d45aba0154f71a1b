#pragma once

// A service or domain as the shared inventory read keeps it. The read holds
// every record of the workspace at once, so a record keeps its texts, dates
// and hosting servers in one block and hands them out as views; an editable
// `Details` is made only where a record is edited or saved.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "storage/inventory_details.h"

namespace pelvo {

// What a kept record is made from; views into the caller's texts.
struct KeptTexts {
    DetailsViews details;
    // The name as stored when the shown name (details' first text) differs.
    std::optional<std::string_view> stored_name;
    std::string_view updated_at;
    std::optional<std::string_view> verified_at;
    std::span<const std::int64_t> hosting_server_ids;
};

namespace kept_block {

// A block is an array of 64-bit words: the host count and flags, the hosting
// server ids, then the end of each text (16-bit when everything fits, the
// usual case, else 32-bit) and the texts. Texts run the fourteen of the
// details, the stored name, updated_at, verified_at. The word before the
// block counts the records that share it (see KeptDetails).
inline constexpr std::size_t kTexts = kDetailsTexts + 3;
inline constexpr std::size_t kStoredName = kDetailsTexts;
inline constexpr std::size_t kUpdatedAt = kDetailsTexts + 1;
inline constexpr std::size_t kVerifiedAt = kDetailsTexts + 2;

inline constexpr unsigned kPending = 1;
inline constexpr unsigned kOwnStoredName = 2;
inline constexpr unsigned kHasVerifiedAt = 4;
inline constexpr unsigned kWide = 8;

inline std::uint32_t host_count(const std::int64_t* b) { return b ? static_cast<std::uint32_t>(b[0]) : 0; }
inline unsigned flags(const std::int64_t* b) { return b ? static_cast<unsigned>(static_cast<std::uint64_t>(b[0]) >> 32) : 0; }
std::string_view text(const std::int64_t* b, std::size_t i);
// Words the block uses.
std::size_t words(const std::int64_t* b);

}  // namespace kept_block

// A block is never changed once made, so copies share it: a copy costs a
// count, and a list made from the shared read (the records page's rows) can
// view a record's texts for as long as it keeps its copy, whatever the read
// does meanwhile.
class KeptDetails {
public:
    KeptDetails() = default;
    explicit KeptDetails(const KeptTexts& texts);
    KeptDetails(const KeptDetails& other);
    KeptDetails(KeptDetails&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    KeptDetails& operator=(const KeptDetails& other);
    KeptDetails& operator=(KeptDetails&& other) noexcept;
    ~KeptDetails() { release(m_block); }

    // The shown name; for a pending service it may be the hosting server's.
    [[nodiscard]] std::string_view name() const { return text(0); }
    [[nodiscard]] std::string_view address() const { return text(1); }
    [[nodiscard]] std::string_view version() const { return text(2); }
    [[nodiscard]] std::string_view ports() const { return text(3); }
    [[nodiscard]] std::string_view parent() const { return text(4); }
    [[nodiscard]] std::string_view registrar() const { return text(5); }
    [[nodiscard]] std::string_view registered() const { return text(6); }
    [[nodiscard]] std::string_view expires() const { return text(7); }
    [[nodiscard]] std::string_view cdn() const { return text(8); }
    [[nodiscard]] std::string_view business() const { return text(9); }
    [[nodiscard]] std::string_view tags() const { return text(10); }
    [[nodiscard]] std::string_view notes() const { return text(11); }
    [[nodiscard]] std::string_view protocol() const { return text(12); }
    [[nodiscard]] std::string_view transport() const { return text(13); }
    [[nodiscard]] bool pending_confirmation() const { return kept_block::flags(m_block) & kept_block::kPending; }
    // The name in the stored document.
    [[nodiscard]] std::string_view stored_name() const;
    [[nodiscard]] std::string_view updated_at() const { return text(kept_block::kUpdatedAt); }
    [[nodiscard]] std::optional<std::string_view> verified_at() const;
    // Ascending.
    [[nodiscard]] std::span<const std::int64_t> hosting_server_ids() const;

    // Views of everything kept, valid while this is unchanged.
    [[nodiscard]] DetailsViews views() const;
    [[nodiscard]] KeptTexts texts() const;
    // An editable copy, under the shown name.
    [[nodiscard]] Details to_details() const;
    // The same texts shown under another name.
    void set_name(std::string_view shown);

    bool operator==(const KeptDetails& other) const;

    // Whether both share one block (for tests).
    [[nodiscard]] bool shares_block_with(const KeptDetails& other) const { return m_block && m_block == other.m_block; }

private:
    [[nodiscard]] std::string_view text(std::size_t i) const { return kept_block::text(m_block, i); }
    static std::int64_t* share(std::int64_t* block);
    static void release(std::int64_t* block);
    // None for a record made of nothing.
    std::int64_t* m_block = nullptr;
};

}  // namespace pelvo
