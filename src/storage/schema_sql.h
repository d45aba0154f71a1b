#pragma once

// SQL batches of the schema ladder. Each names the step that runs it; the
// tables, indexes and triggers are in their final (version 25) form, columns
// added by later steps included in those steps' ALTER statements.

namespace pelvo::schema {

// Inventory, settings and option tables.
extern const char* const kCreateProjectTables;    // 0 to 1
extern const char* const kRelationshipsArchived;  // 1 to 2
extern const char* const kCreateServerRecords;    // 2 to 3
extern const char* const kServerTags;             // 3 to 4
extern const char* const kCreateCustomColumns;    // 4 to 5
extern const char* const kCreatePlanTables;       // 5 to 6
extern const char* const kCreateSettings;         // 6 to 7
extern const char* const kCreateSites;            // 12 to 13
extern const char* const kServerNameColumns;      // 13 to 14
extern const char* const kCreateOptionTables;     // 14 to 15
extern const char* const kCustomColumnTypes;      // 14 to 15
extern const char* const kCreateInventory;        // 15 to 16
extern const char* const kInventoryVerified;      // 16 to 17
extern const char* const kCreateEndpoints;        // 17 to 18
extern const char* const kCreateBusinesses;       // 19 to 20
extern const char* const kInventoryColumns;       // 19 to 20
extern const char* const kCreateResourceLinks;    // 19 to 20
extern const char* const kCreateAssetContext;     // 20 to 21

// Work, history, reminder and discovery tables.
extern const char* const kCreateWorkItems;        // 7 to 8
extern const char* const kCreateWorkScope;        // 8 to 9
extern const char* const kCreateWorkAssets;       // 9 to 10
extern const char* const kCreateImpactReviews;    // 10 to 11
extern const char* const kWorkAssetOrigin;        // 11 to 12
extern const char* const kCreateHistory;          // 19 to 20
extern const char* const kCreateReminders;        // 21 to 22
extern const char* const kCreateDiscovery;        // 22 to 23
extern const char* const kCreateDiscoveryReviews; // 23 to 24
extern const char* const kCreateDiscoveryLinks;   // 24 to 25

// Triggers.
extern const char* const kEndpointTriggers;       // 17 to 18 (2)
extern const char* const kHistoryTriggers;        // 19 to 20 (23)
extern const char* const kContextTriggers;        // 20 to 21 (8)
extern const char* const kReminderTrigger;        // 21 to 22 (1)

// Rows written by the ladder.
extern const char* const kFirstRunData;
extern const char* const kSampleRelationships;    // 1 to 2
extern const char* const kPlanRows;               // 5 to 6
extern const char* const kFirstSetting;           // 6 to 7
extern const char* const kOperationsToWork;       // 7 to 8
extern const char* const kMoveCustomFields;       // 13 to 14
extern const char* const kManagedChoices;         // 14 to 15
extern const char* const kSettingsDefaults;       // 14 to 15
extern const char* const kParentDomains;          // 19 to 20
extern const char* const kFillResourceLinks;      // 19 to 20
extern const char* const kHistoryBaseline;        // 19 to 20
extern const char* const kFillAssetContext;       // 20 to 21

}  // namespace pelvo::schema
