/*
 * Runs the service's SQL on one SQLite connection. Query prepares, binds, steps and finalizes a
 * statement in one call, while Exec runs fixed commands that return no rows. SQLite failures are
 * thrown as StoreError. Values go in and come out as text, with NULL as an empty optional.
 */
#include "service/SqliteStore.h"

#include <sqlite3.h>

namespace hw::service {

namespace {

StoreError Failure(sqlite3* db, const std::string& what) {
    StoreError e("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    // Only a broken UNIQUE constraint sets `conflict`, which lets a caller tell a duplicate from
    // other failures.
    e.conflict = db && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_UNIQUE;
    return e;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& file) {
    // NOMUTEX turns off SQLite's own locking of the connection, so only one thread at a time may
    // use this object.
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // The message is read from the handle, so it must be built before the close. SQLite
        // usually hands out a handle even when opening fails, and it has to be closed.
        StoreError e = Failure(db_, "cannot open " + file);
        sqlite3_close(db_);
        db_ = nullptr;
        throw e;
    }
    // Another process holding the write lock makes us wait, not fail.
    sqlite3_busy_timeout(db_, 10000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
}

SqliteStore::~SqliteStore() {
    sqlite3_close(db_);
}

void SqliteStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        StoreError e("sqlite: " + text);
        throw e;
    }
}

std::vector<SqlRow> SqliteStore::Query(std::string_view sql, const SqlParams& params) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK)
        throw Failure(db_, "prepare");
    // Finalizes the statement on every way out, including a throw; the error text has been copied
    // by then.
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } finalize{stmt};
    // "$1" … "$n" are named parameters to SQLite; bind each by its name.
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string name = "$" + std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
        // A parameter the statement does not mention is skipped.
        if (index == 0) continue;
        // Everything is bound as text, which is why the statements cast their numbers to BIGINT.
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        if (sqlite3_bind_text(stmt, index, params[i].data(), static_cast<int>(params[i].size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            throw Failure(db_, "bind");
    }
    std::vector<SqlRow> rows;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw Failure(db_, "step");
        const int columns = sqlite3_column_count(stmt);
        SqlRow row(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL) continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            // The byte count is asked for after the text, so it describes the converted value and
            // keeps embedded zero bytes.
            row[static_cast<std::size_t>(c)] = std::string(
                text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void SqliteStore::Begin() {
    // Takes the write lock at once, so waiting for another writer happens here and not at the
    // first write inside the transaction.
    Exec("BEGIN IMMEDIATE");
}
void SqliteStore::Commit() {
    Exec("COMMIT");
}
void SqliteStore::Rollback() {
    Exec("ROLLBACK");
}

void SqliteStore::CreateSchema() {
    for (const std::string& s : SchemaStatements("INTEGER PRIMARY KEY")) Query(s, {});
}

}  // namespace hw::service
