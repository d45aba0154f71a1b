/*
 * Drives a row-count model through a series of counts and compares the signals it sends with the
 * rows that came or went. The steps share one model, so each expected range starts from the count
 * before it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "main/tables/count_model.h"

namespace pelvo {
namespace {

// What a view hears: rows added or removed at the end only, so the items it
// made for the first rows stay.
TEST(CountModel, ChangesOnlyTheEnd)
{
    CountModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &CountModel::countChanged);

    struct Step {
        int set;
        int count;
        const char* heard;  // "+first-last", "-first-last" or ""
    };
    // Going from 7 to 3 removes rows 3 to 6, the last index included. A negative count is taken as
    // 0, and setting the present count again sends nothing.
    const Step steps[] = {
        {5, 5, "+0-4"}, {7, 7, "+5-6"}, {7, 7, ""}, {3, 3, "-3-6"}, {-2, 0, "-0-2"}, {0, 0, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.set);
        inserted.clear();
        removed.clear();
        changed.clear();
        model.setCount(s.set);
        EXPECT_EQ(model.count(), s.count);
        EXPECT_EQ(model.rowCount(), s.count);
        QString heard;
        for (const auto& args : inserted)
            heard += QStringLiteral("+%1-%2").arg(args.at(1).toInt()).arg(args.at(2).toInt());
        for (const auto& args : removed)
            heard += QStringLiteral("-%1-%2").arg(args.at(1).toInt()).arg(args.at(2).toInt());
        EXPECT_EQ(heard.toStdString(), s.heard);
        // countChanged comes once per real change, not once per row.
        EXPECT_EQ(changed.size(), heard.isEmpty() ? 0 : 1);
    }
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
}

}  // namespace
}  // namespace pelvo
