#pragma once
// The embedded backend: one SQLite file in write-ahead-log mode, so readers never wait for the
// writer and several service processes on one machine may share the file.
#include <string>

#include "service/Store.h"

struct sqlite3;

namespace hw::service {

class SqliteStore : public Store {
  public:
    explicit SqliteStore(const std::string& file);
    ~SqliteStore() override;
    std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void CreateSchema() override;
    std::string Kind() const override { return "sqlite"; }

  private:
    void Exec(const char* sql);
    sqlite3* db_ = nullptr;
};

}  // namespace hw::service
