#include <gtest/gtest.h>

#include <QFile>
#include <QMetaEnum>
#include <QString>

#include <map>
#include <string_view>

#include "main/navigation/page_table.h"
#include "main/navigation/pages.h"

namespace pelvo {
namespace {

TEST(PageTable, EveryPageHasItsRowAndAComponentOfTheProgram)
{
    const QMetaEnum pages = QMetaEnum::fromType<Pages::Page>();
    ASSERT_EQ(static_cast<std::size_t>(pages.keyCount()), page_rows().size());
    for (int i = 0; i < pages.keyCount(); ++i) {
        SCOPED_TRACE(pages.key(i));
        const PageRow* row = page_row(pages.value(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->page, pages.value(i));
        // The slot and the start-up's preload find the file by this path.
        const QString file = QStringLiteral(":/qt/qml/Pelvo/")
            + QString::fromLatin1(row->component.data(), qsizetype(row->component.size()));
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }
    for (const int none : {3, -1, 14})
        EXPECT_EQ(page_row(none), nullptr) << none;
}

TEST(PageTable, PagesSharingAComponentAreMadeAlike)
{
    // One slot makes them all: it cannot be made in steps for one and at
    // once for another.
    std::map<std::string_view, bool> made_in_steps;
    for (const PageRow& row : page_rows()) {
        const auto [seen, added] = made_in_steps.try_emplace(row.component, row.made_in_steps);
        EXPECT_EQ(seen->second, row.made_in_steps) << row.component;
    }
}

}  // namespace
}  // namespace pelvo
