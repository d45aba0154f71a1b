/*
 * Loads the servers' contact search texts through the shared loader.
 */
#include "main/servers/server_contact_texts.h"

namespace pelvo {

Result<ServerContactTexts> load_server_contact_texts(sqlite3* db) { return load_contact_search_texts(db, "server"); }

}  // namespace pelvo
