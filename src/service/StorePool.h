#pragma once
// Database connections shared by the request threads: each request borrows one for its length.
// A connection that failed is dropped rather than handed to the next request.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "service/Store.h"

namespace hw::service {

class StorePool {
  public:
    using Factory = std::function<std::unique_ptr<Store>()>;
    explicit StorePool(Factory open) : open_(std::move(open)) {}

    class Lease {
      public:
        Lease(StorePool& pool, std::unique_ptr<Store> store)
            : pool_(pool), store_(std::move(store)) {}
        ~Lease() {
            if (store_ && !broken_) pool_.Return(std::move(store_));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Store& operator*() { return *store_; }
        Store* operator->() { return store_.get(); }
        void MarkBroken() { broken_ = true; }

      private:
        StorePool& pool_;
        std::unique_ptr<Store> store_;
        bool broken_ = false;
    };

    Lease Borrow();

  private:
    void Return(std::unique_ptr<Store> store);
    Factory open_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Store>> idle_;
};

}  // namespace hw::service
