#pragma once

// The rows of the services and domains page, keyed by 64-bit record ids so
// that no id is ever clamped on its way to QML and back.

#include <QList>
#include <QString>
#include <QStringList>

#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "main/tables/kept_cells.h"
#include "main/window/row_list_model.h"
#include "operational/inventory_view.h"

namespace pelvo {

template <>
struct GridCellsOf<InventoryRows> {
    static constexpr std::size_t kColumns = kRecordColumns;
    struct Row {
        const InventoryRows* rows;
        std::uint32_t index;
    };
    static Row row(const InventoryRows& rows, std::uint32_t index) { return {&rows, index}; }
    static std::string_view cell(const Row& r, std::size_t column) { return r.rows->cell(r.index, column); }
};

// The texts of one record of a prepared list (shared with the list, which
// it keeps alive), made into Qt strings only when asked for.
using RecordCells = KeptCells<InventoryRows>;

// One line of the records table: the record id and its seven cell texts.
using RecordTableRow = KeptGridRow<InventoryRows>;

// A hosting server (server id) or relation target (record id) to choose.
struct RecordChoiceRow {
    qint64 id = 0;
    QString label;
    bool selected = false;
};

template <>
struct RowTraits<RecordChoiceRow> {
    static std::span<const RowField<RecordChoiceRow>> fields()
    {
        static const std::array<RowField<RecordChoiceRow>, 3> kFields{{
            {"rowId", &RecordChoiceRow::id},
            {"label", &RecordChoiceRow::label},
            {"selected", &RecordChoiceRow::selected},
        }};
        return kFields;
    }
};

// A card of a record, or one service relation. The record page reads
// `title`/`detail`, the relation editor `summary`/`notes`: a relation row
// fills both pairs (relation text, notes), so one row type serves both.
struct InventoryCardRow {
    QStringList hosts;
    QString title;
    QString detail;
    QString summary;
    QString notes;
    QString tags;
    QString updated;
    QString verification;
    qint64 id = 0;
    int kind = 0;
    bool hidden = false;
    bool pending = false;
    bool verified = false;
};

template <>
struct RowTraits<InventoryCardRow> {
    static std::span<const RowField<InventoryCardRow>> fields()
    {
        static const std::array<RowField<InventoryCardRow>, 13> kFields{{
            {"hosts", &InventoryCardRow::hosts},
            {"title", &InventoryCardRow::title},
            {"detail", &InventoryCardRow::detail},
            {"summary", &InventoryCardRow::summary},
            {"notes", &InventoryCardRow::notes},
            {"tags", &InventoryCardRow::tags},
            {"updated", &InventoryCardRow::updated},
            {"verification", &InventoryCardRow::verification},
            {"rowId", &InventoryCardRow::id},
            {"kind", &InventoryCardRow::kind},
            {"hidden", &InventoryCardRow::hidden},
            {"pending", &InventoryCardRow::pending},
            {"verified", &InventoryCardRow::verified},
        }};
        return kFields;
    }
};

}  // namespace pelvo
