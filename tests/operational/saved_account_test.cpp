// The saved access account: the save decision, the unlock and the relock.

#include <gtest/gtest.h>

#include "operational/saved_account.h"
#include "store_fixture.h"

using namespace pelvo;
using namespace pelvo::optest;

using Account = Store;

TEST(SavedAccount, DecisionTable)
{
    using K = CredentialChange::Kind;
    const std::string both = "Enter both username and password to replace the saved account";
    const std::string too_long = "Username or password is too long";
    const std::string no_store = "Credential storage is not available on this platform";
    const std::string domain_only = "Credentials belong to service records";
    const std::string user_1024(1024, 'u'), user_1025(1025, 'u');
    const std::string pass_4096(4096, 'p'), pass_4097(4097, 'p');
    std::string e_acute_513;  // 513 characters, 1026 bytes
    for (int i = 0; i < 513; ++i)
        e_acute_513 += "\xC3\xA9";
    struct Case {
        const char* name;
        bool remove;
        std::string username, password;
        int kind;
        K change;               // when accepted
        std::string refusal;    // empty when accepted
        bool drop_account_edit;
    };
    const Case cases[] = {
        {"nothing typed", false, "", "", 0, K::Keep, "", false},
        {"nothing typed, domain", false, "", "", 1, K::Keep, "", false},
        {"remove, nothing typed", true, "", "", 0, K::Remove, "", false},
        {"remove wins over typed texts", true, "admin", "pw", 0, K::Remove, "", false},
        {"remove with one text", true, "admin", "", 0, K::Remove, "", false},
        {"remove on a domain", true, "", "", 1, K::Remove, "", false},
        {"user name only", false, "admin", "", 0, K::Keep, both, false},
        {"password only", false, "", "pw", 0, K::Keep, both, false},
        {"password only, domain", false, "", "pw", 1, K::Keep, both, false},
        {"user name of 1024 bytes passes the length check", false, user_1024, "pw", 0, K::Keep, no_store, true},
        {"user name of 1025 bytes", false, user_1025, "pw", 0, K::Keep, too_long, false},
        {"password of 4096 bytes passes the length check", false, "admin", pass_4096, 0, K::Keep, no_store, true},
        {"password of 4097 bytes", false, "admin", pass_4097, 0, K::Keep, too_long, false},
        {"lengths are bytes", false, e_acute_513, "pw", 0, K::Keep, too_long, false},
        {"both on a service", false, "admin", "pw", 0, K::Keep, no_store, true},
        {"both on a domain", false, "admin", "pw", 1, K::Keep, domain_only, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountFields f{.username = c.username, .password = c.password, .show_fields = true, .remove_saved = c.remove};
        auto d = decide_credential_change(f, c.kind);
        EXPECT_EQ(d.drop_account_edit, c.drop_account_edit);
        if (c.refusal.empty()) {
            ASSERT_TRUE(d.change.has_value()) << d.change.error().message();
            EXPECT_EQ(d.change->kind, c.change);
            EXPECT_TRUE(d.change->username.empty());  // a typed text never reaches the store
            EXPECT_TRUE(d.change->password.empty());
        } else {
            ASSERT_FALSE(d.change.has_value());
            EXPECT_EQ(d.change.error().kind, ErrorKind::Refused);
            EXPECT_EQ(d.change.error().message(), c.refusal);
        }
    }
}

TEST(SavedAccount, RelockClearsOnlyWhatTheUnlockShowed)
{
    const RevealedAccount shown{"admin", "s3cret"};
    struct Case {
        const char* name;
        AccountFields now;
        AccountFields expected;
    };
    const Case cases[] = {
        {"untouched", {"admin", "s3cret", true, false}, {"", "", false, false}},
        {"new password typed", {"admin", "n3w", true, false}, {"", "n3w", true, false}},
        {"new user name typed", {"root", "s3cret", true, false}, {"root", "", true, false}},
        {"both replaced", {"root", "n3w", true, false}, {"root", "n3w", true, false}},
        {"removal mark stays", {"admin", "s3cret", true, true}, {"", "", true, true}},
        {"fields emptied by the user", {"", "", true, false}, {"", "", true, false}},
        {"already closed", {"admin", "s3cret", false, false}, {"", "", false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(relock_revealed_credentials(c.now, shown), c.expected);
    }
    // No stored account: the unlock showed two empty texts.
    EXPECT_EQ(relock_revealed_credentials({"", "", true, false}, {}), (AccountFields{"", "", false, false}));
    EXPECT_EQ(relock_revealed_credentials({"bob", "pw", true, false}, {}), (AccountFields{"bob", "pw", true, false}));
}

TEST_F(Account, UnlockReadsNoSecret)
{
    auto svc = add_record(0, "api");
    auto hidden = add_record(0, "old", true);
    auto none = unlock_credentials(db(), svc);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->username.empty());
    EXPECT_TRUE(none->password.empty());

    run("UPDATE operational_inventory SET credentials = x'0102' WHERE id = " + std::to_string(svc));
    auto stored = unlock_credentials(db(), svc);
    ASSERT_FALSE(stored.has_value());
    EXPECT_EQ(stored.error().message(), "Credential storage is not available on this platform");

    auto gone = unlock_credentials(db(), hidden);
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(gone.error().kind, ErrorKind::Database);
}
