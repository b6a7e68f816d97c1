#pragma once
// The service's storage behind one small interface, so the same SQL runs on an embedded SQLite
// file or a shared PostgreSQL. Parameters are always bound ($1 … $n, as text), never pasted into
// the statement; numeric parameters are written CAST($n AS BIGINT) so both engines compare them
// as numbers.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hw::service {

using SqlRow = std::vector<std::optional<std::string>>;
using SqlParams = std::vector<std::string>;

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // A unique key was already taken (two registrations of one name at once).
    bool conflict = false;
};

class Store {
  public:
    virtual ~Store() = default;
    // Runs one statement; rows of text (none for a NULL). Throws StoreError.
    virtual std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params = {}) = 0;
    // A write transaction: the first write lock is taken at Begin, so two writers never
    // deadlock halfway.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Creates the tables that are missing (safe to run from every process at start).
    virtual void CreateSchema() = 0;
    virtual std::string Kind() const = 0;
};

// "sqlite:FILE" (or a plain file name) or "postgresql://…" / "postgres://…".
std::unique_ptr<Store> OpenStore(const std::string& database);

// Rolls back unless committed; keeps error paths from leaving a transaction open.
class Transaction {
  public:
    explicit Transaction(Store& store) : store_(store) { store_.Begin(); }
    ~Transaction() {
        if (!done_) try {
                store_.Rollback();
            } catch (...) {
            }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        done_ = true;
        store_.Commit();
    }

  private:
    Store& store_;
    bool done_ = false;
};

// The tables both engines share; `idColumn` is each engine's auto-numbered key.
std::vector<std::string> SchemaStatements(std::string_view idColumn);

}  // namespace hw::service
