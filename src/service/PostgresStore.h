#pragma once
// The shared backend: one PostgreSQL database for several service processes (behind a load
// balancer; the protocol keeps no state between requests).
#include <string>

#include "service/Store.h"

struct pg_conn;

namespace hw::service {

class PostgresStore : public Store {
  public:
    explicit PostgresStore(const std::string& connection);
    ~PostgresStore() override;
    std::vector<SqlRow> Query(std::string_view sql, const SqlParams& params) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void CreateSchema() override;
    std::string Kind() const override { return "postgresql"; }

  private:
    pg_conn* conn_ = nullptr;
};

}  // namespace hw::service
