/*
 * Chooses the storage engine from the form of the database text, and holds the one list of table
 * definitions that both engines share.
 */
#include "service/Store.h"

#include "service/PostgresStore.h"
#include "service/SqliteStore.h"

namespace hw::service {

std::unique_ptr<Store> OpenStore(const std::string& database) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the full URL is passed on, scheme included.
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(database);
    // The prefix is optional: "sqlite:hw.db" and "hw.db" both name the file hw.db.
    std::string file = database.rfind("sqlite:", 0) == 0 ? database.substr(7) : database;
    if (file.empty()) throw StoreError("no database file named");
    return std::make_unique<SqliteStore>(file);
}

std::vector<std::string> SchemaStatements(std::string_view idColumn) {
    const std::string id(idColumn);
    // Order matters: an index must follow its table. IF NOT EXISTS skips a table that is already
    // there, so a column added here does not reach existing databases.
    return {
        "CREATE TABLE IF NOT EXISTS accounts (id " + id +
            ", name TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE, pass_hash TEXT NOT NULL,"
            " medals BIGINT NOT NULL DEFAULT 0, league BIGINT NOT NULL DEFAULT 1,"
            " grp BIGINT NOT NULL, session TEXT NOT NULL DEFAULT '', created BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS accounts_grp ON accounts (grp, medals)",
        "CREATE INDEX IF NOT EXISTS accounts_medals ON accounts (medals, id)",
        "CREATE TABLE IF NOT EXISTS saves (id " + id +
            ", account BIGINT NOT NULL, body TEXT NOT NULL, saved BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS saves_account ON saves (account, id)",
        "CREATE TABLE IF NOT EXISTS rewards (account BIGINT NOT NULL, period BIGINT NOT NULL,"
        " league BIGINT NOT NULL, PRIMARY KEY (account, period))",
        "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value BIGINT NOT NULL)",
    };
}

}  // namespace hw::service
