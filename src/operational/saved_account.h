#pragma once

// The saved access account of a service as the record form edits it: what a
// save does with the typed texts, and what the relock after an unlock clears.

#include <cstddef>
#include <cstdint>
#include <string>

#include "operational/inventory_save.h"
#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::size_t kMaxAccountUsernameBytes = 1024;
inline constexpr std::size_t kMaxAccountPasswordBytes = 4096;

// The account part of the record form.
struct AccountFields {
    std::string username;
    std::string password;
    bool show_fields = false;     // "Show account fields": both texts in clear
    bool remove_saved = false;    // "Remove saved account on save" is ticked

    bool operator==(const AccountFields&) const = default;
};

// The form's account choice, before anything else of the form is read.
struct CredentialDecision {
    Result<CredentialChange> change;
    // The refusal can never be overcome by retrying: the typed account is
    // dropped and the account edit turned off with it, so that the next save
    // stores the form's other fields and leaves the saved account as it is.
    bool drop_account_edit = false;
};

// Remove when ticked (the texts are ignored); keep when both texts are
// empty; otherwise refused: one text missing, a text too long, a domain, or
// (for a service) no protected store on this platform.
CredentialDecision decide_credential_change(const AccountFields& fields, int kind);

// The texts an unlock put into the form.
struct RevealedAccount {
    std::string username;
    std::string password;
};

// The stored account of a visible record; two empty texts when none.
Result<RevealedAccount> unlock_credentials(sqlite3* db, std::int64_t record_id);
inline constexpr const char* kCredentialsUnlockedText = "Credentials unlocked for 30 seconds";

// The fields after the relock timer: only texts that are still exactly the
// unlocked ones are cleared, so a replacement the user typed survives; the
// removal mark is never undone, and the texts are masked again only when
// nothing of the user's is left in them.
AccountFields relock_revealed_credentials(const AccountFields& now, const RevealedAccount& revealed);

}  // namespace pelvo
