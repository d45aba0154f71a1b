// The report's bounds: observations, duplicates and warnings.

#include <gtest/gtest.h>

#include "discovery/discovery_report.h"

using namespace pelvo;

// Fills one report past its limits and checks what is kept. Observations are the same when kind,
// value and source all match, case included, and the first one wins: confidence stays 60, not 90.
// A value of 2048 bytes and evidence of 4096 still fit, while one byte more drops the observation.
TEST(DiscoveryReport, ObservationLimitsAndDuplicates)
{
    DiscoveryReport report;
    push_observation(report, new_report_observation("subdomain-candidate", "a", "sitemap", "first", 60));
    push_observation(report, new_report_observation("subdomain-candidate", "a", "sitemap", "second", 90));
    push_observation(report, new_report_observation("subdomain-candidate", "a", "tls-san", "other source", 60));
    push_observation(report, new_report_observation("subdomain-candidate", "A", "sitemap", "other case", 60));
    ASSERT_EQ(report.observations.size(), 3u);
    EXPECT_EQ(report.observations[0].confidence, 60);
    EXPECT_EQ(report.observations[0].evidence, "first");
    EXPECT_EQ(report.observations[0].verification_status, "needs-review");

    push_observation(report, new_report_observation("k", std::string(2048, 'v'), "s", std::string(4096, 'e'), 1));
    push_observation(report, new_report_observation("k", std::string(2049, 'v'), "s", "", 1));
    push_observation(report, new_report_observation("k", "v", "s", std::string(4097, 'e'), 1));
    EXPECT_EQ(report.observations.size(), 4u);

    // The current size serves as the value, starting at "4", so no push is a duplicate; a rejected
    // push would leave the size unchanged and the loop endless.
    while (report.observations.size() < kMaxReportObservations)
        push_observation(report, new_report_observation("k", std::to_string(report.observations.size()), "s", "", 1));
    push_observation(report, new_report_observation("k", "one more", "s", "", 1));
    EXPECT_EQ(report.observations.size(), kMaxReportObservations);
}

TEST(DiscoveryReport, WarningsAreCutByCharactersAndCapped)
{
    DiscoveryReport report;
    std::string two_byte;
    for (int i = 0; i < 5000; ++i)
        two_byte += "\u00e9";
    push_warning(report, two_byte);
    // 10000 bytes went in; 4096 two-byte characters remain.
    EXPECT_EQ(report.warnings[0].size(), 8192u);
    for (int i = 1; i < 101; ++i)
        push_warning(report, "w" + std::to_string(i));
    EXPECT_EQ(report.warnings.size(), kMaxReportWarnings);
    // With the long warning first, w99 is the hundredth entry, so w100 was dropped and nothing
    // older made room.
    EXPECT_EQ(report.warnings.back(), "w99");
}
