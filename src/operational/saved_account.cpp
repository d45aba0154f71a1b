/*
 * Decides what a save does with the typed account, reads the stored account for an unlock, and
 * clears the unlocked texts again later. The decision and the relock work only on the values
 * passed in; the unlock reads the database.
 */
#include "operational/saved_account.h"

namespace pelvo {

CredentialDecision decide_credential_change(const AccountFields& fields, int kind)
{
    if (fields.remove_saved)
        return {CredentialChange::remove()};
    if (fields.username.empty() && fields.password.empty())
        return {CredentialChange::keep()};
    if (fields.username.empty() || fields.password.empty())
        return {fail(AppError::refused("Enter both username and password to replace the saved account"))};
    if (fields.username.size() > kMaxAccountUsernameBytes || fields.password.size() > kMaxAccountPasswordBytes)
        return {fail(AppError::refused("Username or password is too long"))};
    // Reached only with two texts within their limits. The refusals above leave the typed account
    // in place to be corrected; the two from here on drop it.
    if (kind != kServiceKind)
        return {fail(AppError::refused("Credentials belong to service records")), true};
    return {fail(AppError::refused(kCredentialStorageUnavailableText)), true};
}

Result<RevealedAccount> unlock_credentials(sqlite3* db, std::int64_t record_id)
{
    auto stored = load_saved_credentials(db, record_id);
    if (!stored)
        return fail(stored.error());
    return RevealedAccount{std::move(stored->first), std::move(stored->second)};
}

AccountFields relock_revealed_credentials(const AccountFields& now, const RevealedAccount& revealed)
{
    AccountFields out = now;
    // Kept means changed since the unlock. If only the password was retyped, the username is
    // cleared, the new password stays and show_fields is left alone.
    bool user_name_kept = now.username != revealed.username;
    bool password_kept = now.password != revealed.password;
    if (!user_name_kept)
        out.username.clear();
    if (!password_kept)
        out.password.clear();
    if (!user_name_kept && !password_kept && !now.remove_saved)
        out.show_fields = false;
    return out;
}

}  // namespace pelvo
