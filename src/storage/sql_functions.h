#pragma once

struct sqlite3;

namespace pelvo {

// Connection safety for every workspace, copy and backup connection:
// extended result codes, defensive mode and an untrusted schema. With the
// schema untrusted SQLite refuses its own json_valid() in the CHECK of
// asset_context (it is not flagged innocuous in this SQLite release), so an
// equivalent, innocuous json_valid() is registered on the connection.
void secure_connection(sqlite3* db);

}  // namespace pelvo
