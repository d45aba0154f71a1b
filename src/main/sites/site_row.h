#pragma once

// One web bookmark of the site list as the window's row model holds it. A
// row of a read points into that read's compact table, and its texts are
// made when a view asks for them; a row made of texts (no table) shows
// those.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <span>

#include "main/window/row_list_model.h"
#include "storage/site_table.h"

namespace pelvo {

// A text a row is made with: one pointer, no string when empty, so that
// rows of a read (whose texts are in their table) stay small.
class RowText {
public:
    RowText() = default;
    RowText(const QString& text) : m_text(text.isEmpty() ? nullptr : std::make_unique<QString>(text)) {}
    RowText(const char* text) : RowText(QString::fromUtf8(text)) {}
    RowText(const RowText& other) : RowText(other.text()) {}
    RowText(RowText&&) noexcept = default;
    RowText& operator=(const RowText& other)
    {
        if (this != &other)
            *this = RowText(other);
        return *this;
    }
    RowText& operator=(RowText&&) noexcept = default;
    ~RowText() = default;

    [[nodiscard]] QString text() const { return m_text ? *m_text : QString(); }
    operator QString() const { return text(); }
    bool operator==(const RowText& other) const { return text() == other.text(); }

private:
    std::unique_ptr<QString> m_text;
};

struct SiteRow {
    int id = 0;
    RowText name;
    RowText url;
    RowText environment;
    RowText status;
    RowText purpose;
    RowText tags;
    std::shared_ptr<const SiteTable> table;  // when set, the texts come from it
    std::uint32_t index = 0;                 // the site in the table
};

template <>
struct RowTraits<SiteRow> {
    enum Field { RowId, Name, Url, Environment, Status, Purpose, Tags };
    static std::span<const char* const> roles();
    static QVariant value(const SiteRow& row, int field);
    static bool same(const SiteRow& a, const SiteRow& b, int field);
};

// Column 0 name .. 4 purpose, 5 tags (joined with ", ").
QString site_row_text(const SiteRow& row, int column);
// A row of a read (kept alive by the row).
SiteRow site_row(const std::shared_ptr<const SiteTable>& table, std::size_t index);

}  // namespace pelvo
